/*
 * Loads the canned routes, adds the sign-in, then registers three handlers for account deletion:
 * one reads the state, one requests a deletion and one cancels it. The three share a single
 * Deletion object, and each locks its mutex before touching the date. That state lives in memory
 * only, so a new install starts with nothing pending.
 */
#include "demo_account.h"

#include "demo_identity.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace DemoAccount {

namespace {

const QString kMasterDataPath = QStringLiteral("/api/settings/user-deletion-master-data");
const QString kRequestPath = QStringLiteral("/api/identity/request-user-deletion");
const QString kCancelPath = QStringLiteral("/api/identity/cancel-user-deletion");

// The status decides only the message; a caller refusing a request has to pass the error text
// itself, or it stays null.
FakeService::Response envelope(int status, const QJsonValue &data, const QJsonValue &errorMessage = QJsonValue::Null)
{
    const QJsonObject body{{QStringLiteral("data"), data},
                           {QStringLiteral("errorMessage"), errorMessage},
                           {QStringLiteral("message"), status == 200 ? QJsonValue(QStringLiteral("Success")) : QJsonValue::Null},
                           {QStringLiteral("validationErrors"), QJsonArray()}};
    return {status, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

// Both languages are sent in each reply, each reason tagged with its own, so choosing between them
// is left to the client.
QJsonArray reasons()
{
    const auto reason = [](const QString &text, const QString &language) {
        return QJsonObject{{QStringLiteral("reason"), text}, {QStringLiteral("language"), language}};
    };
    return {reason(QStringLiteral("I no longer work here"), QStringLiteral("en")),
            reason(QStringLiteral("لم أعد أعمل هنا"), QStringLiteral("ar"))};
}

// The pending deletion's date in UTC, empty while none is pending. Handlers run on the server's threads.
struct Deletion
{
    std::mutex mutex;
    QString willDeleteAt;
};

} // namespace

bool install(FakeService &service, const QString &routesFile, QString *error)
{
    // A routes file that fails to load ends the install before the sign-in or any deletion handler
    // is added.
    if (!service.loadRoutes(routesFile, error))
        return false;
    DemoIdentity::install(service);

    // Each handler captures the pointer by value, which keeps the state alive after this function
    // returns.
    const auto deletion = std::make_shared<Deletion>();
    service.handle(QStringLiteral("GET"), kMasterDataPath, [deletion](const FakeService::Request &) {
        const std::lock_guard lock(deletion->mutex);
        // Whether a request exists is derived from the date under the same lock, so the two fields
        // cannot disagree within a reply.
        return envelope(200, QJsonObject{{QStringLiteral("deleteAfterDays"), deleteAfterDays},
                                         {QStringLiteral("deletionReasons"), reasons()},
                                         {QStringLiteral("hasDeletionRequest"), !deletion->willDeleteAt.isEmpty()},
                                         {QStringLiteral("enableUserDeletionRequest"), true},
                                         {QStringLiteral("willDeleteAt"), deletion->willDeleteAt}});
    });
    service.handle(QStringLiteral("POST"), kRequestPath, [deletion](const FakeService::Request &request) {
        // Refused before the lock, leaving a pending date as it was. Only the type is checked, so
        // an empty string passes.
        if (!request.json().toObject().value(QStringLiteral("reason")).isString())
            return envelope(400, QJsonValue::Null, QStringLiteral("reason is required"));
        const std::lock_guard lock(deletion->mutex);
        // A repeated request overwrites the date and so restarts the 30 days: one made on 1 March
        // at 10:00:00 UTC gives 31 March at 10:00:00. The text carries no zone marker.
        deletion->willDeleteAt = QDateTime::currentDateTimeUtc().addDays(deleteAfterDays).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return envelope(200, QJsonObject{{QStringLiteral("willDeleteAt"), deletion->willDeleteAt}});
    });
    service.handle(QStringLiteral("POST"), kCancelPath, [deletion](const FakeService::Request &) {
        const std::lock_guard lock(deletion->mutex);
        // Cancelling with nothing pending changes nothing and still answers 200.
        deletion->willDeleteAt.clear();
        return envelope(200, QJsonValue::Null);
    });
    return true;
}

} // namespace DemoAccount
