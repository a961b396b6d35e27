/*
 * Supplies the secret pieces that one-time codes are built from. The first current() call reads
 * the settings file and stores the outcome, later calls return that outcome, and use() replaces
 * it. read() does the checking and touches no stored state.
 */
#include "totp/totp_secret.h"

#include "configuration/deployment_settings.h"
#include "logger_with_tag.h"

#include <QFileInfo>
#include <QSettings>

namespace {

constexpr qsizetype kPrefixLength = 7;
constexpr qsizetype kSeparatorLength = 1;

struct Cached
{
    std::optional<TOTPSecret::Parts> parts;
    // Kept apart from the parts, so that a failed read is remembered too and is neither repeated
    // nor logged again.
    bool read = false;
};

Cached &cached()
{
    static Cached instance;
    return instance;
}

} // namespace

std::optional<TOTPSecret::Parts> TOTPSecret::current()
{
    Cached &state = cached();
    if (!state.read) {
        state.read = true;
        QString problem;
        state.parts = read(DeploymentSettings::defaultFileName(), &problem);
        if (!state.parts)
            makeLogger(QStringLiteral("TOTPHelper")).error(problem + QStringLiteral(": no one-time codes are listed or accepted"));
    }
    return state.parts;
}

void TOTPSecret::use(std::optional<Parts> parts)
{
    Cached &state = cached();
    // Marks the pair as settled, so current() does not overwrite it from the file.
    state.read = true;
    state.parts = std::move(parts);
}

std::optional<TOTPSecret::Parts> TOTPSecret::read(const QString &fileName, QString *problem)
{
    const auto fail = [&](const QString &reason) -> std::optional<Parts> {
        if (problem)
            *problem = QStringLiteral("Deployment settings %1: %2").arg(fileName, reason);
        return std::nullopt;
    };
    // Checked first because QSettings opens a missing file without reporting an error.
    if (!QFileInfo(fileName).isFile())
        return fail(QStringLiteral("file not found"));
    const QSettings settings(fileName, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return fail(QStringLiteral("not a readable settings file"));
    // A value the settings file splits into a list reads as an empty text, and fails the length check.
    Parts parts{settings.value(QStringLiteral("oneTimeCodes/secretPrefix")).toString(),
                settings.value(QStringLiteral("oneTimeCodes/secretSeparator")).toString()};
    // A missing entry reads as an empty text, so this check rejects it as well.
    if (parts.prefix.size() != kPrefixLength)
        return fail(QStringLiteral("\"oneTimeCodes/secretPrefix\" must be exactly %1 characters").arg(kPrefixLength));
    if (parts.separator.size() != kSeparatorLength)
        return fail(QStringLiteral("\"oneTimeCodes/secretSeparator\" must be exactly %1 character").arg(kSeparatorLength));
    return parts;
}
