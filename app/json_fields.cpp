#include "json_fields.h"

#include <cmath>
#include <limits>

namespace JsonFields {

namespace {

[[noreturn]] void wrongType(const QString &key, const char *expected)
{
    throw JsonFieldError(QStringLiteral("JSON member \"%1\" must be %2").arg(key, QLatin1String(expected)).toStdString());
}

// The member's value, or nothing when it is missing or null.
std::optional<QJsonValue> present(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<QString> optionalString(const QJsonObject &json, const QString &key)
{
    const auto value = present(json, key);
    if (!value)
        return std::nullopt;
    if (!value->isString())
        wrongType(key, "a text");
    return value->toString();
}

QString requiredString(const QJsonObject &json, const QString &key)
{
    auto value = optionalString(json, key);
    if (!value)
        throw JsonFieldError(QStringLiteral("JSON member \"%1\" is missing").arg(key).toStdString());
    return *std::move(value);
}

std::optional<int> optionalInt(const QJsonObject &json, const QString &key)
{
    const auto value = present(json, key);
    if (!value)
        return std::nullopt;
    const double number = value->toDouble();
    if (!value->isDouble() || std::trunc(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        wrongType(key, "an integer");
    return static_cast<int>(number);
}

std::optional<bool> optionalBool(const QJsonObject &json, const QString &key)
{
    const auto value = present(json, key);
    if (!value)
        return std::nullopt;
    if (!value->isBool())
        wrongType(key, "a boolean");
    return value->toBool();
}

std::optional<QJsonObject> optionalObject(const QJsonObject &json, const QString &key)
{
    const auto value = present(json, key);
    if (!value)
        return std::nullopt;
    if (!value->isObject())
        wrongType(key, "an object");
    return value->toObject();
}

} // namespace JsonFields
