#include "json_fields.h"

namespace JsonFields {

namespace {

[[noreturn]] void wrongType(const QString &record, const QString &key, const QString &expected)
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
        wrongType(record, key, QStringLiteral("a text"));
    return value.toString();
}

std::optional<QJsonArray> optionalArray(const QJsonObject &object, const QString &key, const QString &record)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isArray())
        wrongType(record, key, QStringLiteral("an array"));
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
