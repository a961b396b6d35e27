#pragma once

#include "totp/totp_secret.h"

#include <QString>

#include <chrono>
#include <optional>

// One-time codes of a feature's key: TOTP with HMAC-SHA256 and six digits, the time step being the
// feature's interval. The secret is the deployment's prefix and separator followed by the key.
class TOTPHelper
{
public:
    // The current code; none without the deployment's secret pieces, a key or an interval above 0.
    [[nodiscard]] static std::optional<QString> generateCode(const QString &key, int interval);
    // Whether `typedCode` is the current code, compared in constant time; false whenever no code can be made.
    [[nodiscard]] static bool validateCode(const QString &key, int interval, const QString &typedCode);
    // Time elapsed in the current interval; zero for an interval of 0 or less.
    [[nodiscard]] static std::chrono::milliseconds getElapsedTime(int interval);

    // The same at a given time, with given secret pieces (milliseconds since 1970-01-01 UTC).
    [[nodiscard]] static std::optional<QString> codeAt(const TOTPSecret::Parts &parts, const QString &key, int interval,
                                                       qint64 msecsSinceEpoch);
    [[nodiscard]] static bool validateCodeAt(const TOTPSecret::Parts &parts, const QString &key, int interval,
                                             const QString &typedCode, qint64 msecsSinceEpoch);
    [[nodiscard]] static std::chrono::milliseconds elapsedTimeAt(int interval, qint64 msecsSinceEpoch);
    // Compares every character, without stopping at the first difference.
    [[nodiscard]] static bool constantTimeEquals(const QString &expected, const QString &typed);
};
