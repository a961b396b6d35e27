#pragma once

#include <QString>

// Small text operations the views' controllers share.
namespace StringExtensions {

// Every line break becomes three blanks.
[[nodiscard]] QString linesToSpaces(const QString &text);
// The first characters of the first two words, case unchanged; empty for a blank text.
[[nodiscard]] QString getInitials(const QString &text);
[[nodiscard]] bool containsIgnoreCase(const QString &text, const QString &other);

} // namespace StringExtensions
