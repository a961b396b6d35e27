/*
 * Checks the contracting client against a fake HTTP service: what a request carries, how the JSON
 * answer becomes a ContractsOut, and how failures come back. A test sets up the service's answer,
 * calls contractsOf(), then looks at the recorded requests, the result or the exception. A refusal
 * with an error body arrives as an ApiResult without success, while an unreadable body or a
 * revoked token is thrown, so a caller has two paths to handle. The last test leaves the service
 * out and takes JSON through the reader and back.
 */
#include "pos_v3/contracting/contracting_client.h"

#include "call_failures.h"
#include "unauthorized_exception.h"
#include "support/log_capture.h"
#include "contracting_fixture.h"
#include "support/pos_service_test.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class ContractingClientTest : public POSServiceTest
{
protected:
    ApiResult<ContractsOut> contractsOf(const QString &contractorId)
    {
        return await(client.getContracts(contractorId));
    }

    std::optional<QString> errorOf(const ApiResult<ContractsOut> &result)
    {
        // No error gives nullopt, which never equals a QString, so a refusal that lost its message
        // fails the comparison in the tests.
        return result.error ? result.error->message : std::nullopt;
    }

    ContractingClient client{makeLogger(QStringLiteral("POSContractingScreen")), model};
};

TEST_F(ContractingClientTest, AsksWithTheTokenAndReadsEveryContract)
{
    // Created before the call, because the end of the test looks for a line that the call logs.
    const LogCapture log;
    const ApiResult<ContractsOut> result = contractsOf(QStringLiteral("INS-1"));

    const auto requests = service.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/pos/contracts"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, QStringLiteral("/api/pos/contracts?contractorId=INS-1"));
    EXPECT_EQ(requests[0].header(QStringLiteral("Authorization")), QStringLiteral("Bearer ") + kToken);
    EXPECT_EQ(requests[0].header(QStringLiteral("x-functions-key")), kFunctionsKey);
    EXPECT_TRUE(requests[0].body.isEmpty());

    ASSERT_TRUE(result.isSuccess);
    ASSERT_EQ(result.data->contracts.size(), 3);
    // Silver is the contract with a false flag and a fractional coverage, 2000.5. Together with
    // the true flag of contracts[0] below, this catches a flag that is ignored or an amount cut to
    // a whole number.
    const Contract silver = result.data->contracts[1].toDomainModel();
    EXPECT_EQ(silver.id, QStringLiteral("CON-SILVER"));
    EXPECT_EQ(silver.title, QStringLiteral("Silver Plan"));
    EXPECT_EQ(silver.discount, 5);
    EXPECT_FALSE(silver.isEditable);
    EXPECT_EQ(silver.sharedValuePercentage, 30);
    EXPECT_EQ(silver.maxConsumerSharedValueAmount, 100);
    EXPECT_EQ(silver.maxAmountCoverage, 2000.5);
    EXPECT_TRUE(result.data->contracts[0].isEditable);
    EXPECT_TRUE(log.contains(QStringLiteral("getContracts() succeeded")));
}

TEST_F(ContractingClientTest, AContractorIdStaysOneQueryValue)
{
    (void)contractsOf(QStringLiteral("A&B Care=1"));
    const auto requests = service.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/pos/contracts"));
    ASSERT_EQ(requests.size(), 1u);
    // In the query "&" becomes %26, the space "+" and "=" %3D. Unescaped, the "&" would end the
    // value after "A" and start a second parameter, which the count of one below rules out.
    EXPECT_EQ(requests[0].target, QStringLiteral("/api/pos/contracts?contractorId=A%26B+Care%3D1"));
    ASSERT_EQ(requests[0].params.size(), 1u);
    EXPECT_EQ(requests[0].params.begin()->second, QStringLiteral("A&B Care=1"));
}

TEST_F(ContractingClientTest, ARefusalGivesTheFirstValidationMessageElseTheErrorMessage)
{
    const LogCapture log;
    // The null id is still sent: the service answers 400, and its validation message is the one
    // reported.
    const ApiResult<ContractsOut> missing = contractsOf(QString());
    EXPECT_FALSE(missing.isSuccess);
    EXPECT_EQ(errorOf(missing), QStringLiteral("A contractor is required."));
    EXPECT_TRUE(log.contains(QStringLiteral("getContracts() failed with status code 400")));

    // Replaces the route's answer. With validationErrors empty there is no first message to take,
    // so errorMessage is used.
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/pos/contracts"),
                   QJsonObject{{QStringLiteral("data"), QJsonValue::Null},
                               {QStringLiteral("errorMessage"), QStringLiteral("Contracts are being updated")},
                               {QStringLiteral("validationErrors"), QJsonArray()}},
                   503);
    const ApiResult<ContractsOut> unavailable = contractsOf(QStringLiteral("INS-1"));
    EXPECT_FALSE(unavailable.isSuccess);
    EXPECT_EQ(errorOf(unavailable), QStringLiteral("Contracts are being updated"));
}

TEST_F(ContractingClientTest, AContractorWithoutContractsOrDataGivesAnEmptyList)
{
    const ApiResult<ContractsOut> none = contractsOf(QStringLiteral("INS-2"));
    ASSERT_TRUE(none.isSuccess && none.data);
    EXPECT_TRUE(none.data->contracts.isEmpty());

    // Here the whole "data" is null, not just the list in it. The result must still hold a
    // ContractsOut, so callers can read contracts after a success without another check.
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/pos/contracts"), QJsonObject{{QStringLiteral("data"), QJsonValue::Null}});
    const ApiResult<ContractsOut> noData = contractsOf(QStringLiteral("INS-1"));
    ASSERT_TRUE(noData.isSuccess && noData.data);
    EXPECT_TRUE(noData.data->contracts.isEmpty());
}

// A contract without one of its keys, or with a key of another type, makes the whole answer unreadable.
TEST_F(ContractingClientTest, ABrokenAnswerCannotBeRead)
{
    // Holds every key with a fitting type. Each broken copy differs from it in one key: isEditable
    // is gone, or discount is the text "10" where a number belongs.
    const QJsonObject good{{QStringLiteral("id"), QStringLiteral("C")},
                           {QStringLiteral("title"), QStringLiteral("Plan")},
                           {QStringLiteral("discount"), 1},
                           {QStringLiteral("isEditable"), true},
                           {QStringLiteral("sharedValuePercentage"), 1},
                           {QStringLiteral("maxConsumerSharedValueAmount"), 1},
                           {QStringLiteral("maxAmountCoverage"), 1}};
    QJsonObject withoutFlag = good;
    withoutFlag.remove(QStringLiteral("isEditable"));
    QJsonObject textDiscount = good;
    textDiscount.insert(QStringLiteral("discount"), QStringLiteral("10"));
    for (const QJsonObject &broken : {withoutFlag, textDiscount}) {
        // The good contract comes first, so the reader cannot pass by looking at the first entry
        // alone or by returning the part it could read.
        const QJsonObject body{{QStringLiteral("data"), QJsonObject{{QStringLiteral("contracts"), QJsonArray{good, broken}}}}};
        service.onJson(QStringLiteral("GET"), QStringLiteral("/api/pos/contracts"), body);
        EXPECT_THROW(contractsOf(QStringLiteral("INS-1")), TypeException);
    }

    // A body that is not JSON at all fails in parsing, before a key is looked at, and so has its
    // own exception type.
    service.fault(QStringLiteral("GET"), QStringLiteral("/api/pos/contracts"), nonJson());
    EXPECT_THROW(contractsOf(QStringLiteral("INS-1")), FormatException);
}

TEST_F(ContractingClientTest, ARevokedTokenIsUnauthorized)
{
    // The client goes on sending kToken, which the service now rejects. That is thrown and not
    // returned as an error result.
    service.revokeToken(kToken);
    EXPECT_THROW(contractsOf(QStringLiteral("INS-1")), UnauthorizedException);
}

TEST(ContractsOut, WritesTheKeysItReadsInTheirOrder)
{
    // Compared byte for byte, so the key order counts, and so does 20.0 keeping its ".0". A plain
    // QJsonObject would sort the keys by name.
    const QByteArray json =
        R"({"contracts":[{"id":"CON-GOLD","title":"Gold Plan","discount":10.5,"isEditable":true,)"
        R"("sharedValuePercentage":20.0,"maxConsumerSharedValueAmount":150.0,"maxAmountCoverage":5000.0}]})";
    const ContractsOut read = ContractsOut::fromJson(JsonReader(JsonReader::parse(json), QStringLiteral("ContractsOut")));
    EXPECT_EQ(read.toJson().toJson(), json);
}

} // namespace
