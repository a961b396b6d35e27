#pragma once

#include <QString>

#include <string>

struct sqlite3;

// How the item search ignores letter case, in every script, as each script writes its capitals: each
// character is replaced by its simple case folding (capitals by their small letters, a final sigma
// by a sigma, a micro sign by a mu), the Turkish dotted capital I and dotless small i by i, and the
// Greek vowels with tonos or dialytika by the plain vowel, since Greek capitals are written without
// them; one character for one, so a text and its folded form have the same characters in the same
// places. The typed text, the stored texts, the search index's pieces and the matched batch or
// serial number are all folded this way; the LIKE of SQLite alone folds only A to Z.
namespace SearchFold {

namespace detail {

// The plain letter of a small Turkish i or Greek vowel with marks, after case folding; 0 for others.
[[nodiscard]] constexpr char32_t unmarked(char32_t folded)
{
    switch (folded) {
    case 0x0130: // İ
    case 0x0131: // ı
        return u'i';
    case 0x03AC: // ά
        return 0x03B1;
    case 0x03AD: // έ
        return 0x03B5;
    case 0x03AE: // ή
        return 0x03B7;
    case 0x0390: // ΐ
    case 0x03AF: // ί
    case 0x03CA: // ϊ
        return 0x03B9;
    case 0x03CC: // ό
        return 0x03BF;
    case 0x03B0: // ΰ
    case 0x03CB: // ϋ
    case 0x03CD: // ύ
        return 0x03C5;
    case 0x03CE: // ώ
        return 0x03C9;
    default:
        return 0;
    }
}

} // namespace detail

[[nodiscard]] inline char32_t folded(char32_t codePoint)
{
    if (codePoint < 0x80)
        return codePoint >= 'A' && codePoint <= 'Z' ? codePoint + 32 : codePoint;
    const char32_t fold = QChar::toCaseFolded(codePoint);
    const char32_t plain = detail::unmarked(fold);
    return plain ? plain : fold;
}

[[nodiscard]] QString folded(const QString &text);

// The SQL functions vendora_fold(text), the text folded, and vendora_holds(text, part), whether the
// text folded holds the part, which is folded already, as typed ("%" and "_" too); both NULL for a
// NULL text. They serve only in the statements the app runs, never in a trigger, view or index stored
// in the file, so an older app or another tool still reads and writes the file without them. Answers
// whether SQLite took them.
bool addSqlFunctions(sqlite3 *database);

} // namespace SearchFold
