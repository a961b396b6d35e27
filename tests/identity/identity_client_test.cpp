/*
 * Runs the identity client against a fake HTTP service and checks both sides of each exchange: the
 * request that arrived and the result, exception or log lines that came out. A test registers
 * answers or faults for a route, awaits the client call, then inspects the outcome. Login,
 * provider address and feature calls report failures differently, some as result alternatives and
 * some as exceptions, and the tests fix which is which. The last test puts the provider screen's
 * model on top of the same client.
 */
#include "identity/identity_client.h"
#include "identity/oauth_model.h"

#include "app_localizations.h"
#include "app_model.h"
#include "call_failures.h"
#include "fake_service/demo_identity.h"
#include "in_memory_credential_store.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "preferences_store.h"
#include "support/fake_service_test.h"
#include "unauthorized_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class IdentityClientTest : public FakeServiceTest
{
protected:
    // GoogleTest builds a new fixture for each test, so no test sees a client that another has
    // used.
    IdentityClient client{makeLogger(QStringLiteral("IdentityClient"))};
};

// Builds the answer body shared by the tests. Members that are not passed are written as explicit
// nulls, and validationErrors as an empty array, so the defaults exercise null handling and not
// missing members.
QJsonObject envelope(const QJsonValue &data, const QJsonValue &errorMessage = QJsonValue::Null,
                     const QJsonValue &message = QJsonValue::Null, const QJsonArray &validationErrors = {})
{
    return {{QStringLiteral("data"), data},
            {QStringLiteral("errorMessage"), errorMessage},
            {QStringLiteral("message"), message},
            {QStringLiteral("validationErrors"), validationErrors}};
}

FakeService::Fault dropped()
{
    FakeService::Fault fault;
    fault.dropConnection = true;
    return fault;
}

// The status is a parameter because the outcome depends on the call as well: a 502 page at login
// gives a result, while a 200 page at the provider request throws.
FakeService::Fault htmlPage(int status)
{
    FakeService::Fault fault;
    fault.status = status;
    fault.nonJsonBody = true;
    return fault;
}

} // namespace

TEST_F(IdentityClientTest, SignInSendsItsOwnHeadersAndTheBodyInOrderAndNeverLogsThePassword)
{
    DemoIdentity::install(service);
    // Has to exist before the call, since the checks below rely on the lines written during it.
    LogCapture log;

    const LoginResult result = await(client.logIn(QStringLiteral("device-1"), QStringLiteral("demo"), DemoIdentity::password,
                                                  QStringLiteral("cashier")));

    const auto requests = service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/identity/login"));
    // Fatal, because front() on an empty list is undefined. The list is a local copy, and
    // `request` refers into it.
    ASSERT_EQ(requests.size(), 1u);
    const FakeService::Request &request = requests.front();
    EXPECT_EQ(request.header(QStringLiteral("content-type")), QStringLiteral("application/json"));
    EXPECT_EQ(request.header(QStringLiteral("x-functions-key")), QStringLiteral("test-functions-key"));
    EXPECT_EQ(request.header(QStringLiteral("x-organization-code")), QStringLiteral("demo"));
    EXPECT_EQ(request.header(QStringLiteral("x-client-name")), QStringLiteral("Orbisk"));
    EXPECT_EQ(request.header(QStringLiteral("x-client-version")), ServiceConfiguration::clientVersion());
    EXPECT_FALSE(request.header(QStringLiteral("accept-language")).isEmpty());
    EXPECT_FALSE(request.hasHeader(QStringLiteral("authorization")));
    // Compared as bytes, so member order matters; a parsed QJsonObject would not show it, as it
    // sorts its keys. The password is pasted in unescaped, so this works only while it has no
    // characters that JSON must escape.
    EXPECT_EQ(request.body, QByteArray(R"({"apiVersion":2,"UserId":"cashier","Password":")") + DemoIdentity::password.toUtf8()
                                + R"(","DeviceId":"device-1"})");

    const auto *success = std::get_if<SuccessfulLoginResult>(&result);
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->token, DemoIdentity::token);
    // The call passed the id in lower case, so callers cannot count on getting back the spelling
    // that was typed.
    EXPECT_EQ(success->userId, QStringLiteral("CASHIER"));
    EXPECT_EQ(success->fullName, QStringLiteral("Mona Adel"));
    EXPECT_EQ(success->roles, QStringList{QStringLiteral("Cashier")});
    ASSERT_TRUE(success->company);
    EXPECT_EQ(success->company->name, QStringLiteral("Demo Pharmacy"));
    EXPECT_FALSE(success->masterImage);
    EXPECT_FALSE(success->profilePicture);

    EXPECT_TRUE(log.contains(QStringLiteral("'cashier' logging in to org 'demo' deviceId 'device-1'")));
    EXPECT_TRUE(log.contains(QStringLiteral("Login succeeded")));
    EXPECT_TRUE(log.contains(QStringLiteral("Login time: ")));
    // The three checks above prove that the log is not empty, so this loop really examines lines.
    // It covers the token from the answer as well as the password from the request.
    for (const QString &line : log.lines()) {
        EXPECT_FALSE(line.contains(DemoIdentity::password)) << line.toStdString();
        EXPECT_FALSE(line.contains(DemoIdentity::token)) << line.toStdString();
    }
}

TEST_F(IdentityClientTest, RefusalsCarryTheirOwnMessage)
{
    const QJsonArray wrongDevice{QJsonObject{{QStringLiteral("code"), QStringLiteral("WrongDeviceID")},
                                             {QStringLiteral("message"), QStringLiteral("The device is not registered")}}};
    const QJsonArray otherValidation{QJsonObject{{QStringLiteral("code"), QStringLiteral("Other")},
                                                 {QStringLiteral("message"), QStringLiteral("Something")}}};
    struct Case
    {
        int status;
        QJsonObject body;
        // No value means a refusal for which the client has no message of its own to give, which
        // is different from an empty text.
        std::optional<QString> message;
    };
    // The status decides where the message comes from. 401 gives a fixed text and ignores the
    // body; 422 takes errorMessage first, then message, then nothing. 400 passes on only the
    // WrongDeviceID code, so "Bad" is dropped even when it is the sole text, and 500 drops its
    // text too.
    const Case cases[] = {
        {401, envelope(QJsonValue::Null, QStringLiteral("ignored")), QStringLiteral("Unauthorized")},
        {422, envelope(QJsonValue::Null, QStringLiteral("UserNotFound"), QStringLiteral("other")), QStringLiteral("UserNotFound")},
        {422, envelope(QJsonValue::Null, QJsonValue::Null, QStringLiteral("Account locked")), QStringLiteral("Account locked")},
        {422, envelope(QJsonValue::Null), std::nullopt},
        {400, envelope(QJsonValue::Null, QStringLiteral("Bad"), QJsonValue::Null, wrongDevice), QStringLiteral("WrongDeviceID")},
        {400, envelope(QJsonValue::Null, QStringLiteral("Bad"), QJsonValue::Null, otherValidation), std::nullopt},
        {400, envelope(QJsonValue::Null, QStringLiteral("Bad")), std::nullopt},
        {500, envelope(QJsonValue::Null, QStringLiteral("Internal error")), std::nullopt},
    };
    for (const Case &c : cases) {
        // Registering the route again replaces the previous answer, so one client goes through the
        // whole table.
        service.onJson(QStringLiteral("POST"), QStringLiteral("/api/identity/login"), c.body, c.status);
        const LoginResult result = await(client.logIn(QStringLiteral("d"), QStringLiteral("o"), QStringLiteral("p"), QStringLiteral("u")));
        const auto *refusal = std::get_if<FailedLoginResult>(&result);
        // Stops before the pointer is used: get_if gives null when the result holds another
        // alternative.
        ASSERT_NE(refusal, nullptr) << c.status;
        EXPECT_EQ(refusal->message, c.message) << c.status << " " << QJsonDocument(c.body).toJson().toStdString();
    }
}

TEST_F(IdentityClientTest, AnHtmlPageIsAnInvalidAnswerAndAWrongTypeIsThrown)
{
    DemoIdentity::install(service);
    // The fault takes effect over the route installed just before it, so the client gets HTML
    // although a valid login answer is registered.
    service.fault(QStringLiteral("POST"), QStringLiteral("/api/identity/login"), htmlPage(502));
    const LoginResult html = await(client.logIn(QStringLiteral("d"), QStringLiteral("demo"), QStringLiteral("p"), QStringLiteral("u")));
    EXPECT_TRUE(std::holds_alternative<InvalidLoginResult>(html));

    // The fault goes first, so that the JSON answers registered next are what the client reads.
    service.clearFaults();
    QJsonObject user = DemoIdentity::successfulLogin();
    // The rest of the answer is a successful login. A number in errorMessage still makes it throw,
    // so a wrong type is not overlooked just because the login itself worked.
    user.insert(QStringLiteral("errorMessage"), 42);
    service.onJson(QStringLiteral("POST"), QStringLiteral("/api/identity/login"), user);
    EXPECT_THROW(await(client.logIn(QStringLiteral("d"), QStringLiteral("o"), QStringLiteral("p"), QStringLiteral("u"))), TypeException);

    // Here the envelope is well formed and the user object holds nothing but a token. The absent
    // members lead to an exception, not to an InvalidLoginResult.
    const QJsonObject noRoles = envelope(QJsonObject{{QStringLiteral("user"), QJsonObject{{QStringLiteral("token"), QStringLiteral("t")}}}});
    service.onJson(QStringLiteral("POST"), QStringLiteral("/api/identity/login"), noRoles);
    EXPECT_THROW(await(client.logIn(QStringLiteral("d"), QStringLiteral("o"), QStringLiteral("p"), QStringLiteral("u"))), TypeException);
}

TEST_F(IdentityClientTest, ANetworkFailureReachesTheCaller)
{
    DemoIdentity::install(service);
    // No HTTP answer exists in this case, so there is no status to turn into a LoginResult and the
    // exception passes through the awaited call.
    service.fault(QStringLiteral("POST"), QStringLiteral("/api/identity/login"), dropped());
    EXPECT_THROW(await(client.logIn(QStringLiteral("d"), QStringLiteral("o"), QStringLiteral("p"), QStringLiteral("u"))),
                 ConnectionException);
}

TEST_F(IdentityClientTest, ProviderAddressIsRequestedWithThePathAndRedirectOfEachProvider)
{
    loadDemoRoutes();
    struct Case
    {
        OAuthProvider provider;
        const char *path;
        const char *query;
    };
    // The route's name for a provider need not match the enumerator: Microsoft becomes MsAzureAd
    // in the path and msazuread, in lower case, in the redirect. The query is compared in its
    // unencoded form.
    const Case cases[] = {
        {OAuthProvider::Microsoft, "/api/identity/oauth/MsAzureAd/request", "redirect-to=orbisk://msazuread"},
        {OAuthProvider::Apple, "/api/identity/oauth/Apple/request", "redirect-to=orbisk://apple"},
    };
    for (const Case &c : cases) {
        const OAuthRequestResult result = await(client.requestOAuthUrl(c.provider));
        const auto requests = service.requestsTo(QStringLiteral("GET"), QString::fromLatin1(c.path));
        // The two rows use different paths, so each count starts from zero and must reach exactly
        // one.
        ASSERT_EQ(requests.size(), 1u) << c.path;
        EXPECT_EQ(requests.front().query, QString::fromLatin1(c.query));
        // Unlike a login, this call is given no organization, so the header must be missing
        // altogether and not merely empty.
        EXPECT_FALSE(requests.front().hasHeader(QStringLiteral("x-organization-code")));
        EXPECT_EQ(requests.front().header(QStringLiteral("x-client-name")), QStringLiteral("Orbisk"));
        ASSERT_TRUE(std::holds_alternative<SuccessfulOAuthRequestResult>(result)) << c.path;
        EXPECT_TRUE(std::get<SuccessfulOAuthRequestResult>(result).url.startsWith(QStringLiteral("http://127.0.0.1")));
    }

    // The Apple route now fails. The message carries the status and then the response body; only
    // the fixed beginning is compared.
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/identity/oauth/Apple/request"), envelope(QJsonValue::Null, QStringLiteral("down")), 500);
    const OAuthRequestResult failed = await(client.requestOAuthUrl(OAuthProvider::Apple));
    ASSERT_TRUE(std::holds_alternative<FailedOAuthRequestResult>(failed));
    EXPECT_TRUE(std::get<FailedOAuthRequestResult>(failed).message.startsWith(
        QStringLiteral("OAuth request failed with status code 500\r\nResponse body:\r\n")));

    // Status 200 leads the client to read the body as JSON, and the HTML makes that throw. The
    // login call instead reports its HTML page as a result.
    service.fault(QStringLiteral("GET"), QStringLiteral("/api/identity/oauth/Apple/request"), htmlPage(200));
    EXPECT_THROW(await(client.requestOAuthUrl(OAuthProvider::Apple)), FormatException);
}

TEST_F(IdentityClientTest, FeaturesAreReadWithTheTokenAndTheirKeysNeverLogged)
{
    const auto credentials = std::make_shared<InMemoryCredentialStore>();
    AppModel model(credentials);
    AppModel::LoginDetails details;
    details.token = kToken;
    details.userId = QStringLiteral("u");
    // Must finish before getFeatures(), which takes the bearer token from the model.
    await(model.logIn(details));
    // The first feature has no totp and the second no title, so one answer shows that either may
    // be missing.
    const QJsonArray features{
        QJsonObject{{QStringLiteral("id"), QStringLiteral("Vendora_Sales")}, {QStringLiteral("title"), QStringLiteral("Sales")}},
        QJsonObject{{QStringLiteral("id"), QStringLiteral("Vendora_Returns")},
                    {QStringLiteral("totp"), QJsonObject{{QStringLiteral("key"), QStringLiteral("JBSWY3DPEHPK3PXP")},
                                                         {QStringLiteral("interval"), 30},
                                                         {QStringLiteral("needsAuth"), true}}}},
    };
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/identity/user/features"),
                   envelope(QJsonObject{{QStringLiteral("features"), features}}));
    LogCapture log;

    const auto result = await(client.getFeatures(model));

    ASSERT_TRUE(result.isSuccess);
    // Both the data and its feature list can be absent, so both are checked before anything is
    // read through them.
    ASSERT_TRUE(result.data && result.data->features);
    ASSERT_EQ(result.data->features->size(), 2);
    EXPECT_FALSE(result.data->features->at(0).totp);
    EXPECT_EQ(result.data->features->at(1).totp->interval, 30);
    EXPECT_EQ(service.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/identity/user/features")).front().header(QStringLiteral("authorization")),
              QStringLiteral("Bearer ") + kToken);
    EXPECT_TRUE(log.contains(QStringLiteral("getFeatures() succeeded")));
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("JBSWY3DPEHPK3PXP"))) << line.toStdString();

    // The answer offers two texts, "No access" and the validation error's "First"; the validation
    // error wins.
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/identity/user/features"),
                   envelope(QJsonValue::Null, QStringLiteral("No access"), QJsonValue::Null,
                            QJsonArray{QJsonObject{{QStringLiteral("code"), QStringLiteral("X")}, {QStringLiteral("message"), QStringLiteral("First")}}}),
                   403);
    const auto refused = await(client.getFeatures(model));
    EXPECT_FALSE(refused.isSuccess);
    EXPECT_EQ(refused.error->message, QStringLiteral("First"));
    EXPECT_TRUE(log.contains(QStringLiteral("getFeatures() failed with status code 403")));

    // An expired or rejected token surfaces as an exception here, whereas a 401 at login is an
    // ordinary refusal with a message.
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/identity/user/features"), envelope(QJsonValue::Null), 401);
    EXPECT_THROW(await(client.getFeatures(model)), UnauthorizedException);
}

TEST(IdentityClientTiming, ElapsedTimeReadsAsHoursMinutesSecondsAndMicroseconds)
{
    // 1,250,000 microseconds are 1 second and 250,000 over. In the second value, 3,723 seconds are
    // 1 hour, 2 minutes and 3 seconds, and the remaining 42 is padded to six digits. Hours are not
    // padded.
    EXPECT_EQ(formatElapsed(std::chrono::microseconds(1'250'000)), QStringLiteral("0:00:01.250000"));
    EXPECT_EQ(formatElapsed(std::chrono::microseconds(3'723'000'042)), QStringLiteral("1:02:03.000042"));
}

TEST_F(IdentityClientTest, TheProviderScreenOpensTheAddressOfTheChosenProviderOrShowsTheRefusal)
{
    loadDemoRoutes();
    AppModel model(std::make_shared<InMemoryCredentialStore>());
    // The screen is not told the provider directly: initialize() takes it from the model, so it
    // has to be set before that call.
    model.updateLastOAuthProvider(OAuthProvider::Apple);
    QList<QUrl> opened;
    ScreenServices services;
    services.appModel = &model;
    // Records the address instead of starting a browser. It captures `opened` by reference, so the
    // list must outlive the calls made through it.
    services.openUrl = [&](const QUrl &url) {
        opened << url;
        return true;
    };
    OAuthModel oauth(services, client);
    await(oauth.initialize());
    // The provider's address follows the service's port.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(service.baseUrl() + QStringLiteral("/oauth/apple/authorize?redirect-to=orbisk://apple"))});
    // Loading and initializing are separate: once the address has been opened, initialize() is
    // done, yet the screen stays in its loading state.
    EXPECT_TRUE(oauth.is<OAuthLoadingState>());
    EXPECT_FALSE(oauth.initializing());

    // A machine without a browser: the screen says why instead of loading for ever.
    services.openUrl = [](const QUrl &) { return false; };
    // A second model, built after openUrl was replaced, so that the refusal to open applies to it
    // from the start.
    OAuthModel withoutBrowser(services, client);
    await(withoutBrowser.initialize());
    EXPECT_TRUE(withoutBrowser.is<OAuthBrowserFailedState>());
    EXPECT_EQ(withoutBrowser.errorText(), AppLocalizations::text(QStringLiteral("oauth_browser_not_opened")));

    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/identity/oauth/Apple/request"), envelope(QJsonValue::Null, QStringLiteral("down")), 500);
    // Runs initialize() again on the first model, which moves from loading to the error state and
    // shows the client's failure message.
    await(oauth.initialize());
    EXPECT_TRUE(oauth.is<OAuthErrorState>());
    EXPECT_TRUE(oauth.errorText().contains(QStringLiteral("status code 500")));
    // Still the single address from the first run: a failed request opens nothing, and the
    // replaced openUrl does not record.
    EXPECT_EQ(opened.size(), 1);
}
