#pragma once

#include <QString>

// Keeps passwords, tokens, access keys and one-time-code keys out of the log, the error dialog and
// the clipboard, and what a request says about a person out of the log.
namespace SecretMasking {

// The text with every secret value replaced by "***": in a JSON text the values of secret members
// (at any depth), in any other text bearer tokens and "name: value" or "name=value" pairs with a
// secret name. A text without secrets comes back unchanged.
[[nodiscard]] QString mask(const QString &text);

// As mask(), and also the personal data a request carries (names, phones, e-mails, addresses and identity
// numbers, as JSON members or as "name=value" pairs of an address), for the request lines of the log.
[[nodiscard]] QString maskWithPersonalData(const QString &text);

} // namespace SecretMasking
