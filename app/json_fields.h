#pragma once

#include "call_failures.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Type-checked reading of JSON answers: a value of the wrong type fails with a TypeException
// naming the record and key, absent and null read as absent.
namespace JsonFields {

[[nodiscard]] QJsonObject object(const QJsonValue &value, const QString &record);
[[nodiscard]] std::optional<QString> optionalText(const QJsonObject &object, const QString &key, const QString &record);
[[nodiscard]] std::optional<QJsonArray> optionalArray(const QJsonObject &object, const QString &key, const QString &record);
[[nodiscard]] QString text(const QJsonValue &value, const QString &record);

// Parses an answer body; a body that is not JSON fails with a FormatException.
[[nodiscard]] QJsonValue parse(const QByteArray &body);

} // namespace JsonFields
