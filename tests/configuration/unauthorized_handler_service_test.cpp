/*
 * Runs real HTTP calls against the fake service through the policy handler and checks how a good
 * answer, a malformed one, a 401 and a stopped service each come out. The steps share one
 * presenter and one service and build on each other, so their order matters and the counts are
 * running totals.
 */
#include "api_calls.h"
#include "configuration/unauthorized_handler.h"
#include "json_fields.h"
#include "support/await.h"
#include "support/fake_policy_presenter.h"
#include "support/fake_service_test.h"

#include <QJsonObject>

namespace {

// Reads the features list the way a client would: a text where a number belongs is a fault of the contract.
QCoro::Task<int> featureCount()
{
    const HttpResponse response = co_await ApiCalls::get(QStringLiteral("/api/identity/features"), FakeServiceTest::kToken);
    const QJsonObject envelope = JsonFields::object(JsonFields::parse(response.bodyBytes), QStringLiteral("FeaturesResponse"));
    // An envelope without a count gives 0, whereas a text in its place is an error.
    co_return JsonFields::optionalInt(envelope, QStringLiteral("count")).value_or(0);
}

class UnauthorizedHandlerServiceTest : public FakeServiceTest
{
protected:
    FakePolicyPresenter presenter;
    int logOuts = 0;
    // Declared after presenter and logOuts, which it refers to: members are built in this order
    // and destroyed in reverse.
    UnauthorizedHandler handler{presenter, [this]() -> QCoro::Task<> {
                                    ++logOuts;
                                    co_return;
                                }};
};

} // namespace

TEST_F(UnauthorizedHandlerServiceTest, AnswersOfTheServiceMeetThePolicy)
{
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/identity/features"), QJsonObject{{"count", 4}});
    EXPECT_EQ(await(handler.call(featureCount())), 4);

    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/identity/features"), QJsonObject{{"count", "four"}});
    EXPECT_FALSE(await(handler.call(featureCount())));
    EXPECT_EQ(presenter.errorDialogs.size(), 1u);

    FakeService::Fault htmlPage;
    htmlPage.nonJsonBody = true;
    service.fault(QStringLiteral("GET"), QStringLiteral("/api/identity/features"), htmlPage);
    EXPECT_FALSE(await(handler.call(featureCount())));
    // Still 1 from the step before, so the HTML page gives no value but adds no dialog.
    EXPECT_EQ(presenter.errorDialogs.size(), 1u);
    EXPECT_TRUE(presenter.noInternetPopups.empty());

    // The session ends on the service's side: a bare 401.
    service.revokeToken(kToken);
    EXPECT_FALSE(await(handler.call(featureCount())));
    EXPECT_EQ(logOuts, 1);
    EXPECT_EQ(presenter.routes, QStringList{QStringLiteral("/logout")});

    // A connection kept open from earlier calls could otherwise be reused; closing it makes the
    // next call open a new one, which the stopped service cannot accept.
    HttpTransport::closeIdleConnections();
    service.stop();
    EXPECT_FALSE(await(handler.call(featureCount())));
    EXPECT_EQ(presenter.noInternetPopups, std::vector<bool>{false});
}
