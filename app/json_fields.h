#pragma once

#include "call_failures.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Type-checked reading of JSON: a missing member or null reads as absent, a value of another type
// than the expected one throws TypeException naming the member.
namespace JsonFields {

[[nodiscard]] QJsonObject object(const QJsonValue &value, const QString &record);
[[nodiscard]] QString text(const QJsonValue &value, const QString &record);

[[nodiscard]] std::optional<QString> optionalString(const QJsonObject &json, const QString &key);
[[nodiscard]] QString requiredString(const QJsonObject &json, const QString &key);
[[nodiscard]] std::optional<int> optionalInt(const QJsonObject &json, const QString &key);
[[nodiscard]] std::optional<bool> optionalBool(const QJsonObject &json, const QString &key);
[[nodiscard]] std::optional<QJsonObject> optionalObject(const QJsonObject &json, const QString &key);
[[nodiscard]] std::optional<QJsonArray> optionalArray(const QJsonObject &json, const QString &key);

// A list read element by element; a member that is not a list, or an element the reader refuses, throws.
template<typename Reader>
[[nodiscard]] auto optionalList(const QJsonObject &json, const QString &key, Reader read)
    -> std::optional<QList<decltype(read(QJsonValue()))>>
{
    const auto array = optionalArray(json, key);
    if (!array)
        return std::nullopt;
    QList<decltype(read(QJsonValue()))> list;
    list.reserve(array->size());
    for (const QJsonValue &element : *array)
        list.append(read(element));
    return list;
}

// Parses an answer body; a body that is not JSON fails with a FormatException.
[[nodiscard]] QJsonValue parse(const QByteArray &body);

// An absent value is written as JSON null.
template<typename T>
[[nodiscard]] QJsonValue orNull(const std::optional<T> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Compact JSON text of any value, a bare number or text included.
[[nodiscard]] QByteArray valueText(const QJsonValue &value);

// The JSON text of an object whose members keep the given order (QJsonObject sorts them by name);
// each member is its name and the JSON text of its value.
using OrderedMembers = QList<std::pair<QString, QByteArray>>;
[[nodiscard]] QByteArray orderedObject(const OrderedMembers &members);

} // namespace JsonFields
