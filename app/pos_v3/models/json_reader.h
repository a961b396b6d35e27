#pragma once

#include "localized_object.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Strict reading of one JSON object of a service answer: a required key that is missing or null,
// or any key of another JSON type, throws TypeException naming the record and the key.
// Answers go through `parse`, which keeps apart numbers written as decimals: 5.0 is a number but
// not an integer, which QJsonDocument alone cannot tell.
class JsonReader
{
public:
    // Throws TypeException when the value is not a JSON object.
    JsonReader(const QJsonValue &value, QString record);

    // Parses a UTF-8 answer; not JSON throws FormatException.
    [[nodiscard]] static QJsonValue parse(const QByteArray &utf8);
    // A parsed value with its decimals as plain numbers again, for data kept as it came.
    [[nodiscard]] static QJsonValue plain(const QJsonValue &value);

    [[nodiscard]] QString text(const QString &key) const;
    [[nodiscard]] std::optional<QString> optionalText(const QString &key) const;
    // An integer or a decimal.
    [[nodiscard]] double number(const QString &key) const;
    [[nodiscard]] std::optional<double> optionalNumber(const QString &key) const;
    // An integer as written: 5.0 is refused.
    [[nodiscard]] qint64 integer(const QString &key) const;
    [[nodiscard]] bool flag(const QString &key) const;
    [[nodiscard]] JsonReader object(const QString &key) const;
    [[nodiscard]] std::optional<JsonReader> optionalObject(const QString &key) const;
    // An object of optional "id" and "title" texts.
    [[nodiscard]] LocalizedObject localized(const QString &key) const;
    [[nodiscard]] std::optional<LocalizedObject> optionalLocalized(const QString &key) const;
    [[nodiscard]] QList<LocalizedObject> localizedList(const QString &key) const;
    [[nodiscard]] QStringList texts(const QString &key) const;
    [[nodiscard]] std::optional<QStringList> optionalTexts(const QString &key) const;

    // A required list of objects, each read by `read(JsonReader)`.
    template<typename Read>
    [[nodiscard]] auto list(const QString &key, Read read) const
    {
        QList<decltype(read(std::declval<JsonReader>()))> values;
        const QJsonArray array = requiredArray(key);
        for (qsizetype i = 0; i < array.size(); ++i)
            values.append(read(JsonReader(array.at(i), elementRecord(key, i))));
        return values;
    }

    [[nodiscard]] const QString &record() const { return m_record; }

private:
    [[nodiscard]] QJsonValue present(const QString &key) const;
    [[nodiscard]] QJsonValue required(const QString &key) const;
    [[nodiscard]] QJsonArray requiredArray(const QString &key) const;
    [[nodiscard]] QString elementRecord(const QString &key, qsizetype index) const;
    [[noreturn]] void wrongType(const QString &key, const char *expected) const;

    QJsonObject m_object;
    QString m_record;
};
