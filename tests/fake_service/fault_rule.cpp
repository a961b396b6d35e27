/*
 * Turns a command-line text into a method, a path and one Fault that gathers all the effects
 * listed after the "=". parse() splits the text and checks the route, then hands each effect to
 * apply(), and the first one it rejects fails the whole rule.
 */
#include "fault_rule.h"

#include <QStringList>

namespace {

// Effects add up in the same fault: "401,empty" sets the status and emptyBody. A repeated status
// or delay overwrites the earlier one.
bool apply(const QString &what, FakeService::Fault &fault)
{
    bool isNumber = false;
    if (what == QStringLiteral("drop"))
        fault.dropConnection = true;
    else if (what == QStringLiteral("html"))
        fault.nonJsonBody = true;
    else if (what == QStringLiteral("empty"))
        fault.emptyBody = true;
    else if (what.startsWith(QStringLiteral("delay:"))) {
        const int milliseconds = what.mid(6).toInt(&isNumber);
        if (!isNumber || milliseconds < 0)
            return false;
        fault.delay = std::chrono::milliseconds(milliseconds);
    } else {
        const int status = what.toInt(&isNumber);
        if (!isNumber || status < 100 || status > 599)
            return false;
        fault.status = status;
    }
    return true;
}

} // namespace

std::optional<FaultRule> FaultRule::parse(const QString &text, QString *error)
{
    const auto fail = [&](const QString &why) -> std::optional<FaultRule> {
        if (error)
            *error = QStringLiteral("\"%1\": %2").arg(text, why);
        return std::nullopt;
    };
    // The last "=" divides route from effects, so a path may hold one itself: "GET /a=b=500"
    // faults "/a=b" with 500.
    const qsizetype equals = text.lastIndexOf(QLatin1Char('='));
    const QStringList route = text.left(equals).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (equals < 0 || route.size() != 2 || !route[1].startsWith(QLatin1Char('/')))
        return fail(QStringLiteral("expected METHOD /path=what"));

    FaultRule rule{route[0].toUpper(), route[1], {}};
    const QStringList whats = text.mid(equals + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (whats.isEmpty())
        return fail(QStringLiteral("no fault named after \"=\""));
    for (const QString &what : whats) {
        if (!apply(what.trimmed(), rule.fault))
            return fail(QStringLiteral("unknown fault \"%1\" (a status, delay:<ms>, drop, html or empty)").arg(what.trimmed()));
    }
    return rule;
}
