/*
 * Opens and closes shifts for a fake service and checks each request against the payment methods
 * of the served profiles. install() loads those methods and registers the two routes; open() then
 * appends a shift, and close() fills in its `closing`, whose absence is what marks a shift as
 * open. Shifts stay in the list after closing. The request handlers and the test-facing methods
 * share this state under one mutex. The handlers hold a pointer to the ledger, so it must outlive
 * their use.
 */
#include "shift_ledger.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <algorithm>
#include <utility>

namespace {

const QString kShiftsPrefix = QStringLiteral("/api/pos/shifts/");

// Success and refusal share one shape with the same four keys; only `data` and `errorMessage`
// differ.
QByteArray envelope(const QJsonValue &data, const QJsonValue &errorMessage = QJsonValue::Null)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), data},
                                     {QStringLiteral("errorMessage"), errorMessage},
                                     {QStringLiteral("message"), QJsonValue::Null},
                                     {QStringLiteral("validationErrors"), QJsonArray{}}})
        .toJson(QJsonDocument::Compact);
}

FakeService::Response refused(const QString &message)
{
    return {400, envelope(QJsonValue::Null, message)};
}

// The whole header value stands for the user: shifts belong together when these strings are equal,
// and the token itself is not checked.
QString bearer(const FakeService::Request &request)
{
    return request.header(QStringLiteral("authorization"));
}

// The check for Z is needed because the ISO parser also takes local times and offsets such as
// 10:00:00+02:00. A value that is not a string reads as empty text and fails.
bool isUtcTimestamp(const QJsonValue &value)
{
    const QString text = value.toString();
    return text.endsWith(QLatin1Char('Z')) && QDateTime::fromString(text, Qt::ISODateWithMs).isValid();
}

} // namespace

bool ShiftLedger::install(FakeService &service, QString *error)
{
    // The path is a string literal set at build time. The file is opened before any route is
    // registered, so a failure leaves the service's routes as they were.
    QFile file(QStringLiteral(VENDORA_POS_ROUTES));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QJsonObject routes = QJsonDocument::fromJson(file.readAll()).object();
    // A missing key gives an undefined value at each step and at last an empty array, so no step
    // needs its own check.
    const QJsonArray profiles =
        routes[QStringLiteral("GET /api/pos/profiles")][QStringLiteral("body")][QStringLiteral("data")][QStringLiteral("profiles")].toArray();
    for (const QJsonValue &profile : profiles) {
        QStringList methods;
        for (const QJsonValue &method : profile[QStringLiteral("paymentMethods")].toArray())
            methods << method[QStringLiteral("id")].toString();
        // Filled before the handlers below are registered; they only read it.
        m_paymentMethods[profile[QStringLiteral("id")].toString()] = methods;
    }
    service.handle(QStringLiteral("POST"), kShiftsPrefix + QStringLiteral("open"),
                   [this](const FakeService::Request &request) { return open(request); });
    // The wildcard takes more than closings, so close() tests the end of the path itself.
    service.handle(QStringLiteral("POST"), kShiftsPrefix + QLatin1Char('*'),
                   [this](const FakeService::Request &request) { return close(request); });
    return true;
}

void ShiftLedger::warnOnClose(QString message)
{
    const std::lock_guard lock(m_mutex);
    // Good for one closing: close() takes it out when it accepts a shift. A second call before
    // that replaces the message.
    m_warning = std::move(message);
}

void ShiftLedger::refuseOpening(std::optional<QString> message)
{
    const std::lock_guard lock(m_mutex);
    // Stays in force for each opening until called with no value, unlike the closing warning,
    // which is used up.
    m_openingRefusal = std::move(message);
}

std::vector<ShiftLedger::Shift> ShiftLedger::shifts() const
{
    const std::lock_guard lock(m_mutex);
    return m_shifts;
}

int ShiftLedger::openRequests() const
{
    const std::lock_guard lock(m_mutex);
    return m_openRequests;
}

// Takes no lock: open() and close() call it with the mutex held, and locking that again would
// deadlock.
std::optional<QString> ShiftLedger::amountsRefusal(const QString &profileId, const QJsonValue &amounts) const
{
    const auto profile = m_paymentMethods.find(profileId);
    if (profile == m_paymentMethods.end())
        return QStringLiteral("Unknown POS profile %1").arg(profileId);
    if (!amounts.isArray())
        return QStringLiteral("The amounts are missing");
    QStringList named;
    for (const QJsonValue &amount : amounts.toArray()) {
        if (!amount[QStringLiteral("amount")].isDouble())
            return QStringLiteral("An amount is not a number");
        named << amount[QStringLiteral("paymentMethod")].toString();
    }
    QStringList expected = profile->second;
    // Sorting both sides makes the order irrelevant but keeps duplicates. For a profile with card
    // and cash, "cash, card" passes, while "cash, cash" or "cash" alone is refused.
    named.sort();
    expected.sort();
    if (named != expected)
        return QStringLiteral("The amounts must name each payment method of the profile once");
    return std::nullopt;
}

FakeService::Response ShiftLedger::open(const FakeService::Request &request)
{
    const QJsonObject body = request.json().toObject();
    const QString profileId = body[QStringLiteral("profileId")].toString();
    const std::lock_guard lock(m_mutex);
    // Counted before any check, so refused openings are included.
    ++m_openRequests;
    // Comes before the checks of the body, so a test gets its own message even for a malformed
    // opening.
    if (m_openingRefusal)
        return refused(*m_openingRefusal);
    if (!isUtcTimestamp(body[QStringLiteral("timestamp")]))
        return refused(QStringLiteral("The timestamp must be UTC ISO-8601"));
    if (const std::optional<QString> refusal = amountsRefusal(profileId, body[QStringLiteral("openingAmounts")]))
        return refused(*refusal);
    // Closed shifts do not count, so a user can open the next one. The lock is held from here to
    // the push_back, which keeps two simultaneous openings from both passing.
    const bool alreadyOpen = std::ranges::any_of(
        m_shifts, [&](const Shift &shift) { return shift.token == bearer(request) && !shift.closing; });
    if (alreadyOpen)
        return refused(QStringLiteral("The user already has an open shift"));
    // The service never issues an id twice, also across test runs, whose tills may keep a store
    // holding an earlier run's shifts.
    const QString id = QStringLiteral("SHIFT-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    // The missing last value marks the shift as open; the body is kept whole for tests to inspect.
    m_shifts.push_back({id, bearer(request), profileId, body, std::nullopt});
    return {200, envelope(QJsonObject{{QStringLiteral("openShiftId"), id}})};
}

FakeService::Response ShiftLedger::close(const FakeService::Request &request)
{
    const QString rest = request.path.mid(kShiftsPrefix.size());
    if (!rest.endsWith(QStringLiteral("/close")))
        return {404, envelope(QJsonValue::Null, QStringLiteral("Not found"))};
    // What is left between prefix and suffix is the id: "/api/pos/shifts/SHIFT-1/close" gives
    // "SHIFT-1".
    const QString id = rest.chopped(QStringLiteral("/close").size());
    const QJsonObject body = request.json().toObject();
    const std::lock_guard lock(m_mutex);
    const auto shift = std::ranges::find_if(m_shifts, [&](const Shift &candidate) { return candidate.id == id; });
    // Another user's shift gets the same answer as an unknown id.
    if (shift == m_shifts.end() || shift->token != bearer(request))
        return refused(QStringLiteral("No such shift"));
    if (shift->closing)
        return refused(QStringLiteral("The shift is already closed"));
    if (!isUtcTimestamp(body[QStringLiteral("timestamp")]) || !body[QStringLiteral("transactionsCount")].isDouble())
        return refused(QStringLiteral("The timestamp and the number of transactions are required"));
    // The profile is the one the shift was opened with, whatever the closing body names.
    if (const std::optional<QString> refusal = amountsRefusal(shift->profileId, body[QStringLiteral("closingAmounts")]))
        return refused(*refusal);
    shift->closing = body;
    // Taken after the last check, so a refused closing leaves the warning for the next accepted
    // one.
    const std::optional<QString> warning = std::exchange(m_warning, std::nullopt);
    return {200, envelope(QJsonObject{{QStringLiteral("closeShiftId"), QStringLiteral("CLOSE-") + id},
                                      {QStringLiteral("withWarning"), warning.has_value()},
                                      {QStringLiteral("warningMessage"), warning ? QJsonValue(*warning) : QJsonValue::Null}})};
}
