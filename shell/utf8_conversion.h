#pragma once

#include <span>
#include <string>
#include <vector>

// UTF-16 command-line texts as the UTF-8 texts the engine is started with. Portable, so the same
// code runs on Windows (wchar_t is UTF-16 there) and in the tests on Linux.
namespace Utf8Conversion {

// An absent text, an empty one and one with an unpaired surrogate all give "".
std::string toUtf8(const char16_t *text);

// The arguments after the program's own name (the first entry), each converted with toUtf8.
std::vector<std::string> argumentsAfterProgram(std::span<const char16_t *const> arguments);

} // namespace Utf8Conversion
