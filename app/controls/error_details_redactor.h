#pragma once

#include <QString>

// Masks credentials that may ride along in an error text (bearer tokens, passwords, access keys)
// before the text reaches the screen, the clipboard or the log.
class ErrorDetailsRedactor
{
public:
    static constexpr auto kMask = "***";

    [[nodiscard]] static QString redact(const QString &text);
};
