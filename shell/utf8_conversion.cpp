/*
 * Converts UTF-16 text to UTF-8 in one pass, joining surrogate pairs into code points and
 * appending each as one to four bytes. Malformed text gives an empty string, not the part
 * converted so far.
 */
#include "utf8_conversion.h"

namespace Utf8Conversion {

namespace {

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The first byte holds the length mark and the top bits, each further byte six bits. U+00E9 gives
// 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void appendCodePoint(std::string &out, char32_t point)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

} // namespace

std::string toUtf8(const char16_t *text)
{
    if (text == nullptr)
        return {};
    std::string out;
    for (const char16_t *unit = text; *unit != 0; ++unit) {
        char32_t point = *unit;
        if (isHighSurrogate(point)) {
            // Stays inside the text: after a final high surrogate this reads the terminating zero,
            // which is no low surrogate.
            const char32_t low = unit[1];
            if (!isLowSurrogate(low))
                return {};
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
            ++unit;
        } else if (isLowSurrogate(point)) {
            return {};
        }
        appendCodePoint(out, point);
    }
    return out;
}

std::vector<std::string> argumentsAfterProgram(std::span<const char16_t *const> arguments)
{
    std::vector<std::string> converted;
    // An empty span has no first entry to skip, and subspan(1) on it would be undefined.
    for (const char16_t *argument : arguments.subspan(arguments.empty() ? 0 : 1))
        converted.push_back(toUtf8(argument));
    return converted;
}

} // namespace Utf8Conversion
