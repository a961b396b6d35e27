#pragma once

#include <QString>

// Keeps passwords, tokens and one-time-code keys out of the log.
namespace SecretMasking {

// A JSON text with the values of secret members replaced by "***"; any other text comes back unchanged.
[[nodiscard]] QString maskJson(const QString &text);

} // namespace SecretMasking
