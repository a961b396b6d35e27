#pragma once

#include "fake_service.h"

#include <QJsonObject>
#include <QString>

#include <map>
#include <mutex>
#include <optional>
#include <vector>

// The service's side of shifts: it opens at most one shift per signed-in user, checks that the
// opening names one of the user's profiles with an amount for each of its payment methods, and
// closes only a shift that is open with an amount for each of those methods.
class ShiftLedger
{
public:
    struct Shift
    {
        QString id;
        QString token;
        QString profileId;
        QJsonObject opening;
        std::optional<QJsonObject> closing;
    };

    // Answers POST /api/pos/shifts/open and POST /api/pos/shifts/{id}/close from now on; the profiles
    // are those of GET /api/pos/profiles in pos_routes.json.
    bool install(FakeService &service, QString *error = nullptr);

    // The next closing is accepted with this warning.
    void warnOnClose(QString message);
    // Openings are refused with this message until it is cleared.
    void refuseOpening(std::optional<QString> message);

    [[nodiscard]] std::vector<Shift> shifts() const;
    [[nodiscard]] int openRequests() const;

private:
    FakeService::Response open(const FakeService::Request &request);
    FakeService::Response close(const FakeService::Request &request);
    // The refusal of an opening or closing whose amounts do not name the profile's payment methods.
    [[nodiscard]] std::optional<QString> amountsRefusal(const QString &profileId, const QJsonValue &amounts) const;

    mutable std::mutex m_mutex;
    std::map<QString, QStringList> m_paymentMethods; // by profile id
    std::vector<Shift> m_shifts;
    std::optional<QString> m_warning;
    std::optional<QString> m_openingRefusal;
    int m_openRequests = 0;
};
