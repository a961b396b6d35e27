#pragma once

#include <QString>

#include <optional>
#include <stdexcept>
#include <string>

// A text a stored row cannot do without: its absence refuses the whole write before anything is
// written, as "<record> needs <what>".
inline const QString &requiredText(const std::optional<QString> &text, const char *record, const char *what)
{
    if (!text)
        throw std::invalid_argument(std::string(record) + " needs " + what);
    return *text;
}
