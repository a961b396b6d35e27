#pragma once

#include "localized_object.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Writes one JSON object with its keys in the order they are added (QJsonObject sorts them).
// Numbers always carry a fraction part (2.0, not 2) and read back to the same double;
// integers are written as integers; an absent value is written as null.
class JsonWriter
{
public:
    JsonWriter &text(const QString &key, const QString &value);
    JsonWriter &text(const QString &key, const std::optional<QString> &value);
    JsonWriter &number(const QString &key, double value);
    JsonWriter &number(const QString &key, std::optional<double> value);
    JsonWriter &integer(const QString &key, qint64 value);
    JsonWriter &flag(const QString &key, bool value);
    JsonWriter &flag(const QString &key, std::optional<bool> value);
    JsonWriter &object(const QString &key, const JsonWriter &value);
    JsonWriter &list(const QString &key, const QList<JsonWriter> &values);
    JsonWriter &texts(const QString &key, const QStringList &values);
    JsonWriter &null(const QString &key);
    // An object of "id" and "title".
    JsonWriter &localized(const QString &key, const LocalizedObject &value);
    JsonWriter &localizedList(const QString &key, const QList<LocalizedObject> &values);

    // Records written by their own `toJson`.
    template<typename Record>
    JsonWriter &list(const QString &key, const QList<Record> &records)
    {
        QList<JsonWriter> written;
        for (const Record &record : records)
            written.append(record.toJson());
        return list(key, written);
    }

    [[nodiscard]] QByteArray toJson() const;

    // A double as JSON; throws std::invalid_argument for infinities and NaN, which JSON cannot hold.
    [[nodiscard]] static QByteArray numberText(double value);
    [[nodiscard]] static QByteArray quoted(const QString &value);

private:
    JsonWriter &add(const QString &key, const QByteArray &json);

    QByteArrayList m_members;
};
