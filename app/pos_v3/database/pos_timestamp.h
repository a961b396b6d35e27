#pragma once

#include <QDateTime>
#include <QString>

// Times the store writes: ISO-8601 in UTC with milliseconds and a trailing "Z".
namespace POSTimestamp {

[[nodiscard]] QString toUtcText(const QDateTime &time);
// A stored time back as local time; an invalid QDateTime when the text is not ISO-8601.
[[nodiscard]] QDateTime fromText(const QString &text);
[[nodiscard]] QString nowUtcText();

} // namespace POSTimestamp
