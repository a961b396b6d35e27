/*
 * Checks which jump buttons the sales screens offer and what pressing one does. Buttons come from
 * the features granted in the model combined with the online flag, and the tests read them back as
 * route names. A jump first consults the leave check and then calls the navigator, which here just
 * writes its calls to `navigation` so their order can be compared. No real screen is opened.
 */
#include "pos_v3/transactions/pos_features_buttons_controller.h"

#include "app_model.h"
#include "in_memory_credential_store.h"
#include "support/await.h"
#include "support/fake_online_flag.h"
#include "support/pos_session_fixture.h"

#include <gtest/gtest.h>

namespace {

using Controller = POSFeaturesButtonsController;

// The user's features and a navigator that records what a jump does.
class FeaturesButtons : public ::testing::Test
{
protected:
    void SetUp() override { POSSessionFixture::useEnglish(); }

    void grant(const QStringList &codes)
    {
        // Each code also serves as the feature's name. The cases below rely on a new grant
        // replacing the previous one.
        QList<FeatureOutputModel> features;
        for (const QString &code : codes)
            features << FeatureOutputModel{code, code, std::nullopt};
        await(model.updateFeatures(features));
    }

    QStringList routes() const
    {
        QStringList names;
        for (const QVariant &button : controller.buttons())
            names << button.toMap().value(QStringLiteral("routeName")).toString();
        return names;
    }

    AppModel model{std::make_shared<InMemoryCredentialStore>()};
    FakeOnlineFlag online;
    QStringList navigation;
    // The controller keeps pointers to `model` and `online`, and its callbacks write to
    // `navigation`. Declared last, it is built after them and destroyed before them.
    Controller controller{&model, &online,
                          Controller::Navigator{
                              .popToPosHome = [this] { navigation << QStringLiteral("popToPosHome"); },
                              .instantNavigate = [this](QUrl source, QVariantMap, QString route) {
                                  // Records route and file name together, so one entry shows both
                                  // where the jump went and which screen it loads.
                                  navigation << route + QLatin1Char(' ') + source.fileName();
                              },
                          }};
};

TEST_F(FeaturesButtons, ShowsEachGrantedScreenAndTheOnlineOnesOnlyWhileOnline)
{
    const QStringList all{QStringLiteral("Vendora_Sales"), QStringLiteral("Vendora_Return_Invoice"), QStringLiteral("Vendora_Returns"),
                          QStringLiteral("Vendora_Payment_Entry")};
    struct Case
    {
        QStringList granted;
        bool isOnline;
        QStringList expected;
    };
    // With all four features granted, going offline drops the invoice search and the payment entry
    // and leaves sales and returns. A user who holds just the two dropped ones therefore sees no
    // buttons offline.
    const QList<Case> cases{
        {all, true, {Controller::salesRoute, Controller::searchInvoicesRoute, Controller::returnsRoute, Controller::paymentEntryRoute}},
        {all, false, {Controller::salesRoute, Controller::returnsRoute}},
        {{QStringLiteral("Vendora_Return_Invoice"), QStringLiteral("Vendora_Payment_Entry")}, false, {}},
        {{QStringLiteral("Vendora_Payment_Entry")}, true, {Controller::paymentEntryRoute}},
        {{}, true, {}},
    };
    for (const Case &c : cases) {
        grant(c.granted);
        online.set(c.isOnline);
        EXPECT_EQ(routes(), c.expected) << c.granted.join(QLatin1Char(',')).toStdString() << " online " << c.isOnline;
    }
}

// The flag alone changes here, without a new grant, so the signal has to come from the connection.
// Exactly one is expected, and the invoice search button is gone afterwards.
TEST_F(FeaturesButtons, GoingOfflineRedrawsTheButtons)
{
    grant({QStringLiteral("Vendora_Return_Invoice")});
    int redraws = 0;
    QObject::connect(&controller, &Controller::buttonsChanged, [&redraws] { ++redraws; });
    online.set(false);
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(routes().isEmpty());
}

// Jumping to the route already shown must return false before the leave check runs. The check
// would allow leaving and counts its calls, so zero calls shows that it was never the reason for
// staying.
TEST_F(FeaturesButtons, TheCurrentScreensButtonDoesNothing)
{
    int checks = 0;
    AppBarBackAction leave([&checks]() -> QCoro::Task<std::optional<bool>> {
        ++checks;
        co_return true;
    });
    // Set by name, as QML would. A misspelt name would not fail here, because Qt would just add a
    // dynamic property.
    controller.setProperty("leaveCheck", QVariant::fromValue(&leave));
    for (const QString &route : {Controller::salesRoute, Controller::returnsRoute, Controller::searchInvoicesRoute, Controller::paymentEntryRoute}) {
        controller.setProperty("currentRouteName", route);
        EXPECT_FALSE(await(controller.jump(route))) << route.toStdString();
    }
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(navigation.isEmpty());
}

TEST_F(FeaturesButtons, AJumpWaitsForTheLeaveCheckThenReplacesEverythingAboveHome)
{
    bool mayLeave = false;
    // The answer is captured by reference, so changing `mayLeave` later changes what the same
    // action returns on the next jump.
    AppBarBackAction leave([&mayLeave]() -> QCoro::Task<std::optional<bool>> { co_return mayLeave; });
    controller.setProperty("leaveCheck", QVariant::fromValue(&leave));
    controller.setProperty("currentRouteName", Controller::salesRoute);

    // A refused check must leave the navigator untouched.
    EXPECT_FALSE(await(controller.jump(Controller::returnsRoute)));
    EXPECT_TRUE(navigation.isEmpty());

    mayLeave = true;
    EXPECT_TRUE(await(controller.jump(Controller::returnsRoute)));
    // The order matters: the stack is first cleared down to home, then the new screen goes on top.
    EXPECT_EQ(navigation, (QStringList{QStringLiteral("popToPosHome"), Controller::returnsRoute + QStringLiteral(" POSTransactionsScreen.qml")}));
}

// Sales and returns open with different `transactionType` values, and returns is also checked for
// the session pointer. The payment entry gets no type.
TEST_F(FeaturesButtons, TheSalesAndReturnsScreensGetTheSessionAndTheirType)
{
    POSSessionFixture::Till till;
    controller.setProperty("session", QVariant::fromValue(till.session.get()));
    const QVariantMap returns = controller.screenProperties(Controller::returnsRoute);
    EXPECT_EQ(returns.value(QStringLiteral("transactionType")).toString(), QStringLiteral("Returns"));
    EXPECT_EQ(returns.value(QStringLiteral("session")).value<POSSession *>(), till.session.get());
    EXPECT_EQ(controller.screenProperties(Controller::salesRoute).value(QStringLiteral("transactionType")).toString(),
              QStringLiteral("Sales"));
    EXPECT_FALSE(controller.screenProperties(Controller::paymentEntryRoute).contains(QStringLiteral("transactionType")));
    // The invoice search has no session property to set.
    EXPECT_TRUE(controller.screenProperties(Controller::searchInvoicesRoute).isEmpty());
}

} // namespace
