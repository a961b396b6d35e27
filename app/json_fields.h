#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>
#include <stdexcept>

// A JSON member of the wrong type, or a required member that is missing.
class JsonFieldError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Type-checked reading of JSON members: a missing member or null reads as absent, any other type
// than the expected one throws JsonFieldError naming the member.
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

} // namespace JsonFields
