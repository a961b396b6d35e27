/*
 * Registers one GET handler that turns a contractor id into a JSON reply built from fixed data.
 * The handler checks the query first, then looks the id up, and wraps either outcome in the same
 * envelope. Nothing is stored between requests, so the same query gets the same answer each time.
 */
#include "contracts_routes.h"

#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <iterator>
#include <optional>

namespace ContractsRoutes {

namespace {

// The last three arguments are all doubles, so swapping two still compiles. The Gold Plan reads as
// 20 percent shared, at most 150 for the consumer, and 5000 of coverage.
QJsonObject contract(const QString &id, const QString &title, double discount, bool isEditable, double sharedValuePercentage,
                     double maxConsumerSharedValueAmount, double maxAmountCoverage)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("title"), title},
            {QStringLiteral("discount"), discount},
            {QStringLiteral("isEditable"), isEditable},
            {QStringLiteral("sharedValuePercentage"), sharedValuePercentage},
            {QStringLiteral("maxConsumerSharedValueAmount"), maxConsumerSharedValueAmount},
            {QStringLiteral("maxAmountCoverage"), maxAmountCoverage}};
}

// An empty array and nullopt mean different things: "INS-2" is known and has no contracts, which
// ends in a 200, while an unknown id ends in a 400. The match is exact, so an id with a space
// before it counts as unknown.
std::optional<QJsonArray> contractsOf(const QString &contractorId)
{
    if (contractorId == QStringLiteral("INS-1")) {
        return QJsonArray{contract(QStringLiteral("CON-GOLD"), QStringLiteral("Gold Plan"), 10, true, 20, 150, 5000),
                          contract(QStringLiteral("CON-SILVER"), QStringLiteral("Silver Plan"), 5, false, 30, 100, 2000.5),
                          contract(QStringLiteral("CON-GOLD-PLUS"), QStringLiteral("Gold Plus Plan"), 12.5, true, 10, 300, 9000)};
    }
    if (contractorId == QStringLiteral("INS-2"))
        return QJsonArray{};
    return std::nullopt;
}

// Only 200 counts as success here; any other status carries the "Validation failed" text and a
// null message.
FakeService::Response answer(int status, const QJsonValue &data, const QJsonArray &validationErrors = {})
{
    const QJsonObject body{
        {QStringLiteral("data"), data},
        {QStringLiteral("developerMessage"), QJsonValue::Null},
        {QStringLiteral("errorMessage"), status == 200 ? QJsonValue::Null : QJsonValue(QStringLiteral("Validation failed"))},
        {QStringLiteral("message"), status == 200 ? QJsonValue(QStringLiteral("Success")) : QJsonValue::Null},
        {QStringLiteral("messageCode"), QJsonValue::Null},
        {QStringLiteral("validationErrors"), validationErrors}};
    return {status, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

QJsonObject validationError(const QString &code, const QString &message)
{
    return {{QStringLiteral("code"), code}, {QStringLiteral("message"), message}};
}

} // namespace

void install(FakeService &service)
{
    service.handle(QStringLiteral("GET"), QStringLiteral("/api/pos/contracts"), [](const FakeService::Request &request) {
        const auto ids = request.params.equal_range(QStringLiteral("contractorId"));
        // The count comes first because with no contractorId there is no element to dereference.
        // Giving INS-1 and INS-2 together makes the distance 2 and is refused as well.
        if (std::distance(ids.first, ids.second) != 1 || ids.first->second.trimmed().isEmpty()) {
            // Both errors are sent whichever check failed.
            return answer(400, QJsonValue::Null,
                          {validationError(QStringLiteral("contractorId"), QStringLiteral("A contractor is required.")),
                           validationError(QStringLiteral("contractorId"), QStringLiteral("Give exactly one contractor."))});
        }
        const std::optional<QJsonArray> contracts = contractsOf(ids.first->second);
        if (!contracts) {
            return answer(400, QJsonValue::Null,
                          {validationError(QStringLiteral("contractorId"), QStringLiteral("No contracting company has this id."))});
        }
        return answer(200, QJsonObject{{QStringLiteral("contracts"), *contracts}});
    });
}

} // namespace ContractsRoutes
