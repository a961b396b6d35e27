/*
 * Drives the login controller against a fake identity service and checks what reaches the app
 * model, the presenter, the pushed routes and the sent requests. The fixture installs the demo
 * answers over cleared preferences, makeController wires the controller to the fixture's own
 * recorders, and a test fills the fields before it starts a sign-in. Where runLogin is awaited,
 * the outcome can be checked on the next line; the time-limit test calls login and polls instead,
 * because it has to act while the request is still pending.
 */
#include "identity/login_screen_controller.h"

#include "app_localizations.h"
#include "app_model.h"
#include "fake_service/demo_identity.h"
#include "in_memory_credential_store.h"
#include "preferences_store.h"
#include "support/await.h"
#include "support/fake_policy_presenter.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/clean_preferences.h"
#include "support/fake_service_test.h"
#include "support/test_time.h"

#include <QJsonObject>
#include <QTest>

using namespace std::chrono_literals;

namespace {

class LoginScreenControllerTest : public FakeServiceTest
{
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        clearPreferences();
        DemoIdentity::install(service);
    }

    // The delay is a parameter so that a test can hand in a ManualClock; by default time runs for
    // real. The controller gets pointers to the fixture's model and presenter, so it must not
    // outlive the fixture, which holds because the tests keep it in a local variable.
    std::unique_ptr<LoginScreenController> makeController(Delay delay = realDelay())
    {
        ScreenServices services;
        services.appModel = &model;
        services.presenter = &presenter;
        services.pushRoute = [this](const QString &route) { pushedRoutes << route; };
        return std::make_unique<LoginScreenController>(
            services, std::make_unique<LoginModel>(IdentityClient(makeLogger(QStringLiteral("IdentityClient"))), std::move(delay)),
            []() -> QCoro::Task<QString> { co_return QStringLiteral("device-7"); },
            [this]() -> QCoro::Task<bool> {
                // Counts the call instead of registering anything, so that a test can show the
                // callback was not reached.
                ++pushRegistrations;
                co_return true;
            });
    }

    // Passes the text on unchanged, so blanks around a value reach the sign-in just as they were
    // typed.
    static void fill(LoginScreenController &controller, const QString &organization, const QString &user, const QString &password)
    {
        controller.setOrganizationCode(organization);
        controller.setUserId(user);
        controller.setPassword(password);
    }

    AppModel model{std::make_shared<InMemoryCredentialStore>()};
    FakePolicyPresenter presenter;
    QStringList pushedRoutes;
    int pushRegistrations = 0;
};

} // namespace

TEST_F(LoginScreenControllerTest, ASuccessfulSignInStoresTheTypedUserAndLandsOnHome)
{
    LogCapture log;
    const auto controller = makeController();
    // The blanks are part of the test: "  demo " has to arrive as "demo" in the header and the
    // model, and " cashier " has to be stored as "cashier".
    fill(*controller, QStringLiteral("  demo "), QStringLiteral(" cashier "), DemoIdentity::password);

    await(controller->runLogin());

    EXPECT_TRUE(model.isLoggedIn());
    EXPECT_EQ(model.token(), DemoIdentity::token);
    EXPECT_EQ(model.userId(), QStringLiteral("cashier"));
    EXPECT_EQ(model.organizationCode(), QStringLiteral("demo"));
    EXPECT_EQ(model.fullName(), QStringLiteral("Mona Adel"));
    EXPECT_EQ(model.companyName(), QStringLiteral("Demo Pharmacy"));
    EXPECT_EQ(model.companyLogoUrl(), QString());
    EXPECT_EQ(presenter.routes, QStringList{QStringLiteral("/home")});
    EXPECT_FALSE(controller->busy());
    EXPECT_FALSE(controller->messageVisible());
    // The local environment does not register for push messages.
    EXPECT_EQ(pushRegistrations, 0);

    const auto request = service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/identity/login")).front();
    EXPECT_EQ(request.header(QStringLiteral("x-organization-code")), QStringLiteral("demo"));
    EXPECT_EQ(request.json().toObject().value(QStringLiteral("DeviceId")).toString(), QStringLiteral("device-7"));

    // Neither the password nor the token may show up in a log line or, further down, in the value
    // of a stored preference.
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(DemoIdentity::password) || line.contains(DemoIdentity::token)) << line.toStdString();
    const auto preferences = PreferencesStore::open();
    for (const QString &key : preferences->allKeys()) {
        const QString value = preferences->value(key).toString();
        EXPECT_FALSE(value.contains(DemoIdentity::password) || value.contains(DemoIdentity::token)) << key.toStdString();
    }
}

TEST_F(LoginScreenControllerTest, EachRefusalShowsItsOwnMessageAndKeepsTheFields)
{
    struct Case
    {
        const char *organization;
        const char *user;
        QString password;
        QString shown;
    };
    const Case cases[] = {
        {"demo", "cashier", QStringLiteral("wrong"), AppLocalizations::text(QStringLiteral("unauthorized"))},
        {"demo", "nobody", DemoIdentity::password, AppLocalizations::text(QStringLiteral("user_not_found"))},
        {"acme", "cashier", DemoIdentity::password, QStringLiteral("Organization code is not registered")},
    };
    const auto controller = makeController();
    // One controller serves all the rows and their expected texts differ, so a message left over
    // from the row before would fail the comparison. The typed password has to survive the refusal
    // too.
    for (const Case &c : cases) {
        fill(*controller, QString::fromLatin1(c.organization), QString::fromLatin1(c.user), c.password);
        await(controller->runLogin());
        EXPECT_TRUE(controller->messageVisible()) << c.user;
        EXPECT_EQ(controller->errorText(), c.shown) << c.user;
        EXPECT_EQ(controller->password(), c.password);
        EXPECT_FALSE(controller->busy());
    }
    EXPECT_FALSE(model.isLoggedIn());
    EXPECT_TRUE(presenter.routes.isEmpty());
}

TEST_F(LoginScreenControllerTest, ServerFaultsShowTheServerErrorAndWrongDeviceItsOwnText)
{
    const auto controller = makeController();
    fill(*controller, QStringLiteral("demo"), QStringLiteral("cashier"), DemoIdentity::password);

    // A body that is not JSON cannot carry an errorMessage, so the general server error is
    // expected. It belongs in the screen's own message, with nothing shown through the presenter.
    FakeService::Fault html;
    html.nonJsonBody = true;
    service.fault(QStringLiteral("POST"), QStringLiteral("/api/identity/login"), html);
    await(controller->runLogin());
    EXPECT_EQ(controller->errorText(), AppLocalizations::text(QStringLiteral("server_error")));
    EXPECT_TRUE(presenter.showedNothing());

    service.clearFaults();
    // With status 500 the service's own text, "boom", must give way to the general server error.
    service.onJson(QStringLiteral("POST"), QStringLiteral("/api/identity/login"), QJsonObject{{QStringLiteral("errorMessage"), QStringLiteral("boom")}}, 500);
    await(controller->runLogin());
    EXPECT_EQ(controller->errorText(), AppLocalizations::text(QStringLiteral("server_error")));

    // With status 422 the text "Wrong device Id" has to select the localized wrong_device_id
    // message, so here the service's text does decide what is shown.
    service.onJson(QStringLiteral("POST"), QStringLiteral("/api/identity/login"),
                   QJsonObject{{QStringLiteral("errorMessage"), QStringLiteral("Wrong device Id")}}, 422);
    await(controller->runLogin());
    EXPECT_EQ(controller->errorText(), AppLocalizations::text(QStringLiteral("wrong_device_id")));
    EXPECT_FALSE(model.isLoggedIn());
}

TEST_F(LoginScreenControllerTest, EmptyFieldsAreMarkedAndNothingIsSent)
{
    const auto controller = makeController();
    fill(*controller, QStringLiteral("demo"), QString(), QString());
    await(controller->runLogin());
    EXPECT_FALSE(controller->organizationCodeError());
    EXPECT_TRUE(controller->userIdError());
    EXPECT_TRUE(controller->passwordError());
    EXPECT_EQ(controller->errorText(), AppLocalizations::text(QStringLiteral("missing_fields")));
    EXPECT_FALSE(controller->busy());
    // Looks at requests to every path, not just the login, so the missing fields must be caught
    // before anything goes out.
    EXPECT_TRUE(service.requests().empty());

    controller->clearFieldError(LoginScreenController::Field::UserId);
    EXPECT_FALSE(controller->userIdError());

    // Blanks alone are not empty: they are sent, trimmed to nothing, and the password as typed.
    fill(*controller, QStringLiteral("   "), QStringLiteral("cashier"), QStringLiteral(" pw "));
    await(controller->runLogin());
    const auto requests = service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/identity/login"));
    // Asserted rather than expected because front() below needs an element. The count of one also
    // shows that the first attempt, with its empty fields, sent no login.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().header(QStringLiteral("x-organization-code")), QString());
    EXPECT_EQ(requests.front().json().toObject().value(QStringLiteral("Password")).toString(), QStringLiteral(" pw "));
}

TEST_F(LoginScreenControllerTest, NoAnswerWithinTenSecondsShowsTheNoConnectionPopUp)
{
    // The answer is held back for two real seconds while the controller's own time runs on the
    // ManualClock, so the ten-second limit can pass before the answer comes.
    FakeService::Fault slow;
    slow.delay = 2s;
    service.fault(QStringLiteral("POST"), QStringLiteral("/api/identity/login"), slow);
    ManualClock clock;
    const auto controller = makeController(clock.delay());
    fill(*controller, QStringLiteral("demo"), QStringLiteral("cashier"), DemoIdentity::password);

    // Returns while the request is pending, which lets busy be seen as true. The clock is advanced
    // only afterwards, so that the ten seconds count from a sign-in already under way.
    controller->login();
    EXPECT_TRUE(controller->busy());
    clock.advance(10s);

    EXPECT_TRUE(QTest::qWaitFor([&] { return !presenter.noInternetPopups.empty(); }, TestTime::limit(1000)));
    EXPECT_FALSE(controller->busy());
    EXPECT_EQ(controller->userId(), QStringLiteral("cashier"));
    EXPECT_FALSE(model.isLoggedIn());
}

TEST_F(LoginScreenControllerTest, MessageHidesAfterFiveSecondsAndProvidersAreRemembered)
{
    const auto controller = makeController();
    // No field was filled, so this run ends in a message without needing any answer from the
    // service.
    await(controller->runLogin());
    ASSERT_TRUE(controller->messageVisible());
    // This controller uses the real delay, so the wait allows six seconds for a message that goes
    // after five.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !controller->messageVisible(); }, TestTime::limit(6000)));

    controller->onAppleLogin();
    EXPECT_EQ(model.lastOAuthProvider(), OAuthProvider::Apple);
    controller->onMicrosoftLogin();
    EXPECT_EQ(model.lastOAuthProvider(), OAuthProvider::Microsoft);
    // The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(pushedRoutes, (QStringList{QStringLiteral("/apple"), QStringLiteral("/microsoft")}));
}
