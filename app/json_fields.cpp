/*
 * Reads typed members out of JSON objects and writes JSON text in a chosen member order. The
 * optional readers share one path: present() folds a missing member and null into nothing, then a
 * type check either lets the value be converted or ends in wrongType(). For writing,
 * orderedObject() takes values that are already JSON text, which valueText() can produce.
 */
#include "json_fields.h"

#include <cmath>
#include <limits>

namespace JsonFields {

namespace {

// Never returns, so the readers can convert the value right after their check without an else
// branch.
[[noreturn]] void wrongType(const QString &key, const char *expected)
{
    throw TypeException(QStringLiteral("JSON member \"%1\" must be %2").arg(key, QLatin1String(expected)));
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

QJsonObject object(const QJsonValue &value, const QString &record)
{
    if (!value.isObject())
        throw TypeException(QStringLiteral("%1 must be a JSON object").arg(record));
    return value.toObject();
}

QString text(const QJsonValue &value, const QString &record)
{
    if (!value.isString())
        throw TypeException(QStringLiteral("%1 must be a text").arg(record));
    return value.toString();
}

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
    // A null member fails below as missing, one of another type already fails in this call, and an
    // empty text passes.
    auto value = optionalString(json, key);
    if (!value)
        throw TypeException(QStringLiteral("JSON member \"%1\" is missing").arg(key));
    return *std::move(value);
}

std::optional<int> optionalInt(const QJsonObject &json, const QString &key)
{
    const auto value = present(json, key);
    if (!value)
        return std::nullopt;
    // JSON numbers arrive as doubles, so wholeness and range are checked before the cast, which is
    // undefined for values outside int. 30.0 reads as 30, while 30.5 and 2147483648 throw.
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

std::optional<QJsonArray> optionalArray(const QJsonObject &json, const QString &key)
{
    const auto value = present(json, key);
    if (!value)
        return std::nullopt;
    if (!value->isArray())
        wrongType(key, "an array");
    return value->toArray();
}

QJsonValue parse(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw FormatException(QStringLiteral("The answer is not JSON: ") + error.errorString());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

QByteArray valueText(const QJsonValue &value)
{
    // A document holds only arrays and objects: the value is written as the one element of an array.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Cuts off the brackets of that array: [30] becomes 30, and ["a"] becomes "a" with its quotes
    // kept.
    return array.mid(1, array.size() - 2);
}

QByteArray orderedObject(const OrderedMembers &members)
{
    QByteArrayList written;
    // The name is quoted and escaped here, but the value goes in as it stands. The name interval
    // with the value 30 gives "interval":30, and an empty list gives {}.
    for (const auto &[name, value] : members)
        written << valueText(name) + ':' + value;
    return '{' + written.join(',') + '}';
}

} // namespace JsonFields
