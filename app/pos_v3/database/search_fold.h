#pragma once

#include <QString>

#include <string>

struct sqlite3;

// How the item search ignores letter case, in every script: each character is replaced by its simple
// case folding (capitals by their small letters, a final sigma by a sigma, a micro sign by a mu), one
// character for one, so a text and its folded form have the same characters in the same places. The
// typed text, the stored texts, the search index's pieces and the matched batch or serial number are
// all folded this way; the LIKE of SQLite alone folds only A to Z.
namespace SearchFold {

[[nodiscard]] inline char32_t folded(char32_t codePoint)
{
    return codePoint < 0x80 ? (codePoint >= 'A' && codePoint <= 'Z' ? codePoint + 32 : codePoint) : QChar::toCaseFolded(codePoint);
}

[[nodiscard]] QString folded(const QString &text);

// The SQL functions vendora_fold(text), the text folded, and vendora_holds(text, part), whether the
// text folded holds the part, which is folded already, as typed ("%" and "_" too); both NULL for a
// NULL text. They serve only in the statements the app runs, never in a trigger, view or index stored
// in the file, so an older app or another tool still reads and writes the file without them. Answers
// whether SQLite took them.
bool addSqlFunctions(sqlite3 *database);

} // namespace SearchFold
