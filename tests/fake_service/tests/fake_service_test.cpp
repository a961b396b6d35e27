/*
 * Tests the fake service itself by raw HTTP requests, and the parser of its fault rules. The
 * fixture installs the demo account and starts the service; send() makes the request, with headers
 * from withToken() or anonymous() that a test can alter. The tests check which status and body a
 * request gets, and that changes made while the service runs, such as a revoked token, a pending
 * deletion or a fault, show in later answers. The parser test needs no service and runs outside
 * the fixture.
 */
#include "demo_account.h"
#include "demo_identity.h"
#include "demo_listings.h"
#include "fake_service.h"
#include "fault_rule.h"
#include "pos_routes.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kServiceKey = QStringLiteral("the-functions-key");
// The build must define VENDORA_SOURCE_DIR as a string literal, because it is joined to the rest
// of the path at compile time.
const QString kRoutes = QStringLiteral(VENDORA_SOURCE_DIR "/tests/fake_service/demo_routes.json");

// Talks to the fake service without the app, so every header is the test's own choice.
class FakeServiceChecks : public ::testing::Test
{
protected:
    // The account's routes are loaded before the service starts; if the file cannot be loaded, the
    // reason is printed and the test body does not run.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(DemoAccount::install(service, kRoutes, &error)) << error.toStdString();
        ASSERT_GT(service.start(0), 0);
    }

    // Knows two methods: "POST" sends the body with its content type, and anything else goes out
    // as a GET without either. The Result is empty when no answer came, so it has to be checked
    // before it is dereferenced.
    httplib::Result send(const char *method, const QString &path, const httplib::Headers &headers, const std::string &body = {},
                         const char *contentType = "application/json")
    {
        httplib::Client client("127.0.0.1", service.port());
        const std::string target = path.toStdString();
        if (std::string(method) == "POST")
            return client.Post(target, headers, body, contentType);
        return client.Get(target, headers);
    }

    // Headers of a signed-in user. An empty token still sends the Authorization header, with
    // nothing after "Bearer", which is a different case from having no header.
    static httplib::Headers withToken(const QString &token = DemoIdentity::token)
    {
        return {{"x-functions-key", kServiceKey.toStdString()}, {"Authorization", "Bearer " + token.toStdString()}};
    }

    // Headers of a client before sign-in: the functions key and the client's name and version, but
    // no token.
    static httplib::Headers anonymous()
    {
        return {{"x-functions-key", kServiceKey.toStdString()}, {"x-client-name", "Orbisk"}, {"x-client-version", "1"}};
    }

    // Needs a result that holds an answer. When "data" is missing or is not an object this gives
    // an empty one, so an answer whose data is a string has to be parsed by the test itself.
    static QJsonObject data(const httplib::Result &result)
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object().value(QStringLiteral("data")).toObject();
    }

    FakeService service{kServiceKey};
};

// Sent by every POST row of the first test, so those rows differ by headers and content type and
// never by the body.
const std::string kLogin = R"({"apiVersion":2,"UserId":"cashier","Password":"Vendora-2026","DeviceId":"d"})";

} // namespace

TEST_F(FakeServiceChecks, RefusesWhatTheRealServiceRefusesWithItsStatus)
{
    const QString features = QStringLiteral("/api/identity/user/features");
    const QString login = QStringLiteral("/api/identity/login");
    // Takes the headers by value, so the caller's set stays whole for the next row.
    const auto without = [](httplib::Headers headers, const char *name) {
        headers.erase(name);
        return headers;
    };
    // Sign-in also needs the organization code, which anonymous() leaves out.
    httplib::Headers loginHeaders = anonymous();
    loginHeaders.emplace("x-organization-code", "demo");
    struct Case
    {
        const char *name;
        const char *method;
        QString path;
        httplib::Headers headers;
        int status;
        bool emptyBody;
        // Stands last with a default, so a row names a content type only when it is not JSON.
        const char *contentType = "application/json";
    };
    // A 401 or 415 has an empty body, while the 400 and 404 rows carry one. The last two rows send
    // no headers at all: the unknown address still gets 404 and not 401, and the provider's page
    // opens without a key. Seven rows ask for the features, a number the check after the loop
    // relies on.
    const Case cases[] = {
        {"token and key", "GET", features, withToken(), 200, false},
        {"no functions key", "GET", features, without(withToken(), "x-functions-key"), 401, true},
        {"another functions key", "GET", features, {{"x-functions-key", "other"}, {"Authorization", "Bearer demo-session-token"}}, 401, true},
        {"no token", "GET", features, without(withToken(), "Authorization"), 401, true},
        {"empty token", "GET", features, withToken(QString()), 401, true},
        {"a token the service never issued", "GET", features, withToken(QStringLiteral("forged")), 401, true},
        {"client headers instead of a token", "GET", features, anonymous(), 401, true},
        {"sign-in with the client headers", "POST", login, loginHeaders, 200, false},
        {"sign-in without the client version", "POST", login, without(loginHeaders, "x-client-version"), 400, false},
        {"sign-in without the client name", "POST", login, without(loginHeaders, "x-client-name"), 400, false},
        {"sign-in without the functions key", "POST", login, without(loginHeaders, "x-functions-key"), 401, true},
        {"sign-in body that is not declared JSON", "POST", login, loginHeaders, 415, true, "text/plain"},
        {"an unknown address, whoever asks", "GET", QStringLiteral("/api/nowhere"), {}, 404, false},
        {"the provider's page, opened by a browser", "GET", QStringLiteral("/oauth/apple/authorize"), {}, 200, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = send(c.method, c.path, c.headers, std::string(c.method) == "POST" ? kLogin : std::string(), c.contentType);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        EXPECT_EQ(result->body.empty(), c.emptyBody);
    }
    // Refused requests are recorded too, so a test can see what was sent.
    EXPECT_EQ(service.requestsTo(QStringLiteral("GET"), features).size(), 7u);
}

TEST_F(FakeServiceChecks, ARevokedSessionIsRefusedFromThenOn)
{
    const QString path = QStringLiteral("/api/settings/app-settings");
    // Shows that the token works first, so the later 401 can come only from the revocation.
    EXPECT_EQ(send("GET", path, withToken())->status, 200);
    service.revokeToken(DemoIdentity::token);
    const auto refused = send("GET", path, withToken());
    EXPECT_EQ(refused->status, 401);
    EXPECT_TRUE(refused->body.empty());
}

TEST_F(FakeServiceChecks, TheProviderAddressFollowsThePort)
{
    // The provider is written in mixed case here and must come back in lower case in the address,
    // with the redirect target carried over unchanged.
    const auto result = send("GET", QStringLiteral("/api/identity/oauth/MsAzureAd/request?redirect-to=orbisk://msazuread"), anonymous());
    ASSERT_EQ(result->status, 200);
    // Here "data" is the address itself, a string, so data() would give an empty object.
    const QString address = QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object().value(QStringLiteral("data")).toString();
    EXPECT_EQ(address, service.baseUrl() + QStringLiteral("/oauth/msazuread/authorize?redirect-to=orbisk://msazuread"));
    // This request carries no redirect-to and is refused with 400.
    EXPECT_EQ(send("GET", QStringLiteral("/api/identity/oauth/Apple/request"), anonymous())->status, 400);
}

// Started on any port, the service's point-of-sale answers link to its own documents.
TEST_F(FakeServiceChecks, TheInvoicePdfAddressNamesThisServiceWhicheverItsPort)
{
    // These routes are added after SetUp has started the service, so its port is already fixed
    // when the listing is asked for.
    QString error;
    ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
    DemoListings::install(service);
    const auto invoices = send("GET", QStringLiteral("/api/pos/invoices"), withToken());
    ASSERT_EQ(invoices->status, 200);
    const QString pdf = data(invoices)[QStringLiteral("invoices")][0][QStringLiteral("pdf")].toString();
    // The added slash ends the port number: without it, a base ending in :808 would also match an
    // address on :8080. It is an ASSERT because the next step cuts off exactly this prefix.
    ASSERT_TRUE(pdf.startsWith(service.baseUrl() + QLatin1Char('/'))) << pdf.toStdString();
    // Leaves the path with its leading slash, which goes to the same service.
    const auto document = send("GET", pdf.mid(service.baseUrl().size()), withToken());
    EXPECT_EQ(document->status, 200);
    EXPECT_EQ(document->get_header_value("Content-Type"), "application/pdf");
}

// Walks through one request in order: nothing pending, refused, accepted, pending, cancelled. Each
// step relies on the state left by the one before.
TEST_F(FakeServiceChecks, ADeletionRequestIsRememberedUntilItIsCancelled)
{
    const QString masterData = QStringLiteral("/api/settings/user-deletion-master-data");
    EXPECT_FALSE(data(send("GET", masterData, withToken())).value(QStringLiteral("hasDeletionRequest")).toBool());

    // The reason must be present but may be empty: {} is refused, and an empty string is accepted
    // right after.
    EXPECT_EQ(send("POST", QStringLiteral("/api/identity/request-user-deletion"), withToken(), "{}")->status, 400);
    const auto requested = send("POST", QStringLiteral("/api/identity/request-user-deletion"), withToken(), R"({"reason":""})");
    ASSERT_EQ(requested->status, 200);
    const QString willDeleteAt = data(requested).value(QStringLiteral("willDeleteAt")).toString();
    const QDateTime date = QDateTime::fromString(willDeleteAt, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(date.isValid()) << willDeleteAt.toStdString();
    // Compares the day in UTC and leaves out the time, which moves on between the request and this
    // line.
    EXPECT_EQ(date.date(), QDateTime::currentDateTimeUtc().date().addDays(DemoAccount::deleteAfterDays));

    const QJsonObject pending = data(send("GET", masterData, withToken()));
    EXPECT_TRUE(pending.value(QStringLiteral("hasDeletionRequest")).toBool());
    // The date is stored with the request and not worked out again on each reading, so both texts
    // must be identical.
    EXPECT_EQ(pending.value(QStringLiteral("willDeleteAt")).toString(), willDeleteAt);
    EXPECT_EQ(pending.value(QStringLiteral("deletionReasons")).toArray().size(), 2);

    EXPECT_EQ(send("POST", QStringLiteral("/api/identity/cancel-user-deletion"), withToken())->status, 200);
    const QJsonObject cancelled = data(send("GET", masterData, withToken()));
    EXPECT_FALSE(cancelled.value(QStringLiteral("hasDeletionRequest")).toBool());
    EXPECT_TRUE(cancelled.value(QStringLiteral("willDeleteAt")).toString().isEmpty());
}

TEST_F(FakeServiceChecks, TheDemoFeaturesHoldOneThatNeedsAOneTimeCode)
{
    const QJsonArray features = data(send("GET", QStringLiteral("/api/identity/user/features"), withToken()))
                                    .value(QStringLiteral("features"))
                                    .toArray();
    // A feature without a "totp" member reads as false here, since indexing a missing value in Qt
    // gives Undefined.
    const auto protectedFeature = std::find_if(features.begin(), features.end(), [](const QJsonValue &feature) {
        return feature[QStringLiteral("totp")][QStringLiteral("needsAuth")].toBool();
    });
    // Stops the test before the iterator is dereferenced when no feature matches.
    ASSERT_NE(protectedFeature, features.end());
    EXPECT_FALSE((*protectedFeature)[QStringLiteral("totp")][QStringLiteral("key")].toString().isEmpty());
}

TEST_F(FakeServiceChecks, AFaultFromTheCommandLineAnswersABare401)
{
    const auto rule = FaultRule::parse(QStringLiteral("GET /api/identity/user/features=401,empty"), nullptr);
    ASSERT_TRUE(rule);
    // Laid over a route that already answers. The token sent next is valid, so the 401 comes from
    // the fault and looks just like a refused session.
    service.fault(rule->method, rule->path, rule->fault);
    const auto result = send("GET", QStringLiteral("/api/identity/user/features"), withToken());
    EXPECT_EQ(result->status, 401);
    EXPECT_TRUE(result->body.empty());
}

TEST(FaultRule, ReadsEveryKindOfFaultAndRefusesWhatItCannotRead)
{
    // One rule with several faults, separated by commas. The method is given in lower case and
    // must be read as GET, and the star stays in the path as written.
    const auto rule = FaultRule::parse(QStringLiteral("get /api/pos/*=503,delay:1500,drop,html"), nullptr);
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->method, QStringLiteral("GET"));
    EXPECT_EQ(rule->path, QStringLiteral("/api/pos/*"));
    EXPECT_EQ(rule->fault.status, 503);
    EXPECT_EQ(rule->fault.delay, std::chrono::milliseconds(1500));
    EXPECT_TRUE(rule->fault.dropConnection);
    EXPECT_TRUE(rule->fault.nonJsonBody);
    // A fault the rule does not name stays off.
    EXPECT_FALSE(rule->fault.emptyBody);

    // In order: no equals sign, no method, a path without its leading slash, no fault, a number
    // that is no HTTP status, a delay that is no number, and an unknown word.
    for (const char *text : {"GET /api/x", "/api/x=500", "GET api/x=500", "GET /api/x=", "GET /api/x=42", "GET /api/x=delay:soon",
                             "GET /api/x=slow"}) {
        SCOPED_TRACE(text);
        QString error;
        EXPECT_FALSE(FaultRule::parse(QString::fromLatin1(text), &error));
        // The message must quote the whole rule, so that one bad rule among several on a command
        // line can be found.
        EXPECT_TRUE(error.contains(QString::fromLatin1(text))) << error.toStdString();
    }
}
