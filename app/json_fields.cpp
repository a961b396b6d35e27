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



namespace {

[[noreturn]] void wrongRecordType(const QString &record, const QString &key, const QString &expected)
{
    throw TypeException(QStringLiteral("%1: \"%2\" must be %3").arg(record, key, expected));
}

} // namespace

QJsonObject object(const QJsonValue &value, const QString &record)
{
    if (!value.isObject())
        throw TypeException(QStringLiteral("%1 must be a JSON object").arg(record));
    return value.toObject();
}

std::optional<QString> optionalText(const QJsonObject &object, const QString &key, const QString &record)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        wrongRecordType(record, key, QStringLiteral("a text"));
    return value.toString();
}

std::optional<QJsonArray> optionalArray(const QJsonObject &object, const QString &key, const QString &record)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isArray())
        wrongRecordType(record, key, QStringLiteral("an array"));
    return value.toArray();
}

QString text(const QJsonValue &value, const QString &record)
{
    if (!value.isString())
        throw TypeException(QStringLiteral("%1 must be a text").arg(record));
    return value.toString();
}

QJsonValue parse(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw FormatException(QStringLiteral("The answer is not JSON: ") + error.errorString());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

} // namespace JsonFields
