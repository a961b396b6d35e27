#include "search_fold.h"

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <utility>


QString SearchFold::folded(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t codePoint : text.toUcs4()) {
        const char32_t fold = folded(codePoint);
        if (QChar::requiresSurrogates(fold)) {
            out += QChar(QChar::highSurrogate(fold));
            out += QChar(QChar::lowSurrogate(fold));
        } else {
            out += QChar(char16_t(fold));
        }
    }
    return out;
}

namespace {

// The code point at `at` of well-formed UTF-8, and its length; a length of 0 for anything else.
std::pair<char32_t, int> decode(const unsigned char *bytes, int size, int at)
{
    const unsigned char lead = bytes[at];
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > size)
        return {0, 0};
    char32_t codePoint = lead & (0x7F >> length);
    for (int next = 1; next < length; ++next) {
        if ((bytes[at + next] & 0xC0) != 0x80)
            return {0, 0};
        codePoint = (codePoint << 6) | (bytes[at + next] & 0x3F);
    }
    const bool shortest = codePoint >= (length == 2 ? 0x80u : length == 3 ? 0x800u : 0x10000u);
    if (!shortest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {0, 0};
    return {codePoint, length};
}

void encode(char32_t codePoint, std::string &out)
{
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xF0 | (codePoint >> 18));
        out += char(0x80 | ((codePoint >> 12) & 0x3F));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

// A stored text folded, in UTF-8, in a buffer of the thread's that the next call reuses. A text that
// is not well-formed UTF-8 is read as the rest of the app reads a stored text (QString::fromUtf8)
// and folded by character.
const std::string &foldedUtf8(sqlite3_value *value)
{
    const auto *bytes = sqlite3_value_text(value);
    const int size = sqlite3_value_bytes(value);
    thread_local std::string out;
    out.clear();
    for (int at = 0; at < size;) {
        if (bytes[at] < 0x80) {
            out += char(bytes[at] >= 'A' && bytes[at] <= 'Z' ? bytes[at] + 32 : bytes[at]);
            ++at;
            continue;
        }
        const auto [codePoint, length] = decode(bytes, size, at);
        if (length == 0) {
            out = SearchFold::folded(QString::fromUtf8(reinterpret_cast<const char *>(bytes), size)).toStdString();
            return out;
        }
        encode(SearchFold::folded(codePoint), out);
        at += length;
    }
    return out;
}

// vendora_fold(text): the text folded; NULL for NULL.
void fold(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const std::string &folded = foldedUtf8(arguments[0]);
    sqlite3_result_text(context, folded.data(), int(folded.size()), SQLITE_TRANSIENT);
}

// vendora_holds(text, part): whether the text folded holds the part, which is folded already, as
// it was typed ("%" and "_" too); NULL for NULL.
void holds(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const std::string_view part(reinterpret_cast<const char *>(sqlite3_value_text(arguments[1])), std::size_t(sqlite3_value_bytes(arguments[1])));
    sqlite3_result_int(context, std::string_view(foldedUtf8(arguments[0])).find(part) != std::string_view::npos ? 1 : 0);
}

} // namespace

bool SearchFold::addSqlFunctions(sqlite3 *database)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY;
    return sqlite3_create_function_v2(database, "vendora_fold", 1, flags, nullptr, &fold, nullptr, nullptr, nullptr) == SQLITE_OK
           && sqlite3_create_function_v2(database, "vendora_holds", 2, flags, nullptr, &holds, nullptr, nullptr, nullptr) == SQLITE_OK;
}
