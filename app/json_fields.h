#pragma once

#include "call_failures.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <string>

// A JSON member of the wrong type, or a required member that is missing; a type fault like any
// other, so the error policy treats both alike.
class JsonFieldError : public TypeException
{
public:
    explicit JsonFieldError(const std::string &text) : TypeException(QString::fromStdString(text)) {}
};

// Type-checked reading of JSON members: a missing member or null reads as absent, any other type
// than the expected one throws naming the member.
namespace JsonFields {

[[nodiscard]] std::optional<QString> optionalString(const QJsonObject &json, const QString &key);
[[nodiscard]] QString requiredString(const QJsonObject &json, const QString &key);
[[nodiscard]] std::optional<int> optionalInt(const QJsonObject &json, const QString &key);
[[nodiscard]] std::optional<bool> optionalBool(const QJsonObject &json, const QString &key);
[[nodiscard]] std::optional<QJsonObject> optionalObject(const QJsonObject &json, const QString &key);

// An absent value is written as JSON null.
template<typename T>
[[nodiscard]] QJsonValue orNull(const std::optional<T> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Readers that name the record in their TypeException.
[[nodiscard]] QJsonObject object(const QJsonValue &value, const QString &record);
[[nodiscard]] std::optional<QString> optionalText(const QJsonObject &object, const QString &key, const QString &record);
[[nodiscard]] std::optional<QJsonArray> optionalArray(const QJsonObject &object, const QString &key, const QString &record);
[[nodiscard]] QString text(const QJsonValue &value, const QString &record);

// Parses an answer body; a body that is not JSON fails with a FormatException.
[[nodiscard]] QJsonValue parse(const QByteArray &body);

} // namespace JsonFields
