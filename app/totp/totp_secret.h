#pragma once

#include <QString>

#include <optional>

// The two fixed pieces that start every one-time-code secret. Every device of a deployment must
// hold the same pair, so it comes from the deployment settings, never from the source:
//   [oneTimeCodes]
//   secretPrefix="..."      (exactly 7 characters; quoted, so the settings file keeps , and ; as they are)
//   secretSeparator="..."   (exactly 1 character)
// The values are secrets: never logged, never shown.
class TOTPSecret
{
public:
    struct Parts
    {
        QString prefix;
        QString separator;
    };

    // The pair of this run, read from the deployment settings on first use; none, with the reason
    // logged once, when the file lacks a valid pair.
    [[nodiscard]] static std::optional<Parts> current();
    // Fixes the pair (or its absence) for the rest of the run instead of reading the settings file.
    static void use(std::optional<Parts> parts);
    // The pair of a settings file, or why it has none (the reason never holds the values).
    [[nodiscard]] static std::optional<Parts> read(const QString &fileName, QString *problem = nullptr);
};
