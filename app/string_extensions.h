#pragma once

#include <QString>

// Small text operations the views' controllers share.
namespace StringExtensions {

// Every line break becomes three blanks.
[[nodiscard]] QString linesToSpaces(const QString &text);
// The first characters of the first two words, case unchanged; empty for a blank text.
[[nodiscard]] QString getInitials(const QString &text);
[[nodiscard]] bool containsIgnoreCase(const QString &text, const QString &other);
// A value set apart inside a sentence (first-strong isolate): it keeps its own reading order, so
// an amount reads "429.52 Egyptian Pound" in an Arabic sentence as it does on its own.
[[nodiscard]] QString isolated(const QString &value);
// A translated text with its one printf-style place-holder ("%s") filled by hand: a translation is never used as a format.
[[nodiscard]] QString withValue(const QString &text, const QString &value);
// A negative number set apart left to right, so its minus stays before its digits in Arabic text
// too ("-1.0", never "1.0-"); other texts are returned as they are.
[[nodiscard]] QString signFirst(const QString &number);
// A percentage: the number and then "%", set apart left to right, so the sign follows the digits
// in every language and wherever the text stands ("20.00%", never "%20.00" after an Arabic word).
[[nodiscard]] QString percent(const QString &number);

} // namespace StringExtensions
