/*
 * Checks which entries the side menu offers for given stored values and what activating them does.
 * The fixture's menu reads the signed-in model, pushes routes into a list and opens its account
 * dialogs on SilentDialogs, which only notes their names. The tests change the model or the
 * service's answers, then read the items again or activate a route. The last one builds its own
 * menu with a till and a question callback to follow a sign-out with unsent sales.
 */
#include "menu/side_menu_controller.h"

#include "app_localizations.h"
#include "app_model.h"
#include "in_memory_credential_store.h"
#include "pos_v3/database/pos_sample_sale.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "support/await.h"
#include "support/test_time.h"
#include "support/clean_preferences.h"
#include "support/fake_policy_presenter.h"
#include "support/fake_service_test.h"
#include "support/local_zone.h"
#include "support/signed_in.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// Stands in for the real dialogs: opening one leaves a word in the list, while closing and
// messages do nothing, so a flow is not held up waiting for a user.
class SilentDialogs : public DeleteAccountDialogs
{
public:
    QStringList opened;
    void openDeleteAccountDialog(DeleteAccountController &) override { opened << QStringLiteral("delete"); }
    void openCancelDeleteAccountDialog(DeleteAccountController &) override { opened << QStringLiteral("cancel"); }
    void openReasonSheet(DeleteAccountController &) override { opened << QStringLiteral("reasons"); }
    void closeDialog() override {}
    QCoro::Task<> showMessageDialog(const QString &) override { co_return; }
};

// Reduces the items to their routes in menu order, so a comparison covers both which entries are
// there and where they stand.
QStringList routesOf(const QVariantList &items)
{
    QStringList routes;
    for (const QVariant &item : items)
        routes << item.toMap().value(QStringLiteral("route")).toString();
    return routes;
}

class SideMenuControllerTest : public SignedInServiceTest
{
protected:
    std::unique_ptr<SideMenuController> makeMenu()
    {
        ScreenServices services = this->services();
        services.pushRoute = [this](const QString &route) { pushed << route; };
        // The menu's clock is fixed at noon on 10 May 2030, so the deletion dates in June 2030 lie
        // ahead whatever day the test runs on.
        return std::make_unique<SideMenuController>(services, dialogs, [] { return QDateTime(QDate(2030, 5, 10), QTime(12, 0), QTimeZone::utc()); });
    }

    // Shared with each menu, while the fixture keeps its own hold to read what was opened.
    std::shared_ptr<SilentDialogs> dialogs = std::make_shared<SilentDialogs>();
    QStringList pushed;
};

// The entries expected in every state, at indexes 0 to 2. The deletion entry, when there is one,
// therefore stands at index 3, which the tests below rely on.
const QStringList kAlways = {QStringLiteral("/about/info"), QStringLiteral("/contactUs"), QStringLiteral("/settings")};

} // namespace

TEST_F(SideMenuControllerTest, TheDeletionEntryFollowsTheStoredValues)
{
    struct Row
    {
        const char *name;
        // Empty means that the value is not stored at all, as opposed to being stored as false;
        // both have to leave the deletion entry out.
        std::optional<bool> enabled;
        QString willDeleteAt;
        QStringList expected;
    };
    // The last row pairs a false flag with a date: the date alone has to bring the cancellation
    // entry, even though a new request is not enabled.
    const Row rows[] = {
        {"NotEnabledNoDate", false, QString(), kAlways + QStringList{QStringLiteral("/logout")}},
        {"NeverAnswered", std::nullopt, QString(), kAlways + QStringList{QStringLiteral("/logout")}},
        {"Enabled", true, QString(), kAlways + QStringList{QStringLiteral("/deleteAccount"), QStringLiteral("/logout")}},
        {"Pending", false, QStringLiteral("2030-06-09 09:00:00"),
         kAlways + QStringList{QStringLiteral("/cancelDeleteAccount"), QStringLiteral("/logout")}},
    };
    for (const Row &row : rows) {
        // Clears what the row before stored and signs in again, so that a row which leaves a value
        // out really starts without it.
        clearPreferences();
        AppModel::LoginDetails details;
        details.token = kToken;
        await(model->logIn(details));
        if (row.enabled)
            await(model->updateEnableUserDeletionRequest(*row.enabled));
        if (!row.willDeleteAt.isEmpty())
            await(model->updateWillDeleteAt(row.willDeleteAt));
        EXPECT_EQ(routesOf(makeMenu()->mainItems()), row.expected) << row.name;
    }
}

TEST_F(SideMenuControllerTest, APendingDeletionShowsItsDateInLocalTime)
{
    // In a POSIX zone name the sign is reversed, so "UTC-3" lies three hours east of UTC and 22:30
    // on 9 June becomes 1:30 on 10 June.
    const LocalZone zone("UTC-3");
    await(model->updateWillDeleteAt(QStringLiteral("2030-06-09 22:30:00")));
    const auto menu = makeMenu();
    const QVariantMap cancel = menu->mainItems().at(3).toMap();
    // The hint's date sits between the invisible characters U+2068 and U+2069, which isolate its
    // text direction; the check below strips them before comparing.
    EXPECT_EQ(cancel.value(QStringLiteral("route")), QStringLiteral("/cancelDeleteAccount"));
    // 22:30 UTC is already the next day three hours east.
    EXPECT_EQ(cancel.value(QStringLiteral("hint")).toString().remove(QChar(0x2068)).remove(QChar(0x2069)),
              QStringLiteral("Your account will be deleted on Mon, 10 Jun 2030 @ 1:30 AM."));
    menu->activate(QStringLiteral("/cancelDeleteAccount"));
    EXPECT_EQ(dialogs->opened, QStringList{QStringLiteral("cancel")});
}

TEST_F(SideMenuControllerTest, ARequestMadeFromTheMenuTurnsTheEntryIntoItsCancellation)
{
    await(model->updateEnableUserDeletionRequest(true));
    // The list of reasons is empty and no deletion is pending yet, so the date expected at the end
    // cannot come from this answer.
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/settings/user-deletion-master-data"),
                   QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("deleteAfterDays"), 30},
                                                                    {QStringLiteral("deletionReasons"), QJsonArray()},
                                                                    {QStringLiteral("hasDeletionRequest"), false},
                                                                    {QStringLiteral("enableUserDeletionRequest"), true},
                                                                    {QStringLiteral("willDeleteAt"), QString()}}}});
    service.onJson(QStringLiteral("POST"), QStringLiteral("/api/identity/request-user-deletion"),
                   QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("willDeleteAt"), QStringLiteral("2030-06-09 09:00:00")}}}});
    const auto menu = makeMenu();
    menu->activate(QStringLiteral("/deleteAccount"));
    EXPECT_EQ(dialogs->opened, QStringList{QStringLiteral("delete")});

    // No reason is chosen or submitted by the test: with none to offer, awaiting the master data
    // is expected to carry the request through to the POST, whose date then turns entry 3 into the
    // cancellation.
    await(menu->deleteAccount()->getMasterData());
    EXPECT_EQ(routesOf(menu->mainItems()).at(3), QStringLiteral("/cancelDeleteAccount"));
    EXPECT_TRUE(menu->mainItems().at(3).toMap().value(QStringLiteral("hint")).toString().contains(QStringLiteral("2030")));
}

TEST_F(SideMenuControllerTest, TheGeneratorGroupAndTheProfileLines)
{
    // Builds a feature whose id doubles as its title, with a 30-second code. needsAuth decides
    // whether it may appear in the generator group.
    const auto generator = [](const QString &id, bool needsAuth) {
        return FeatureOutputModel{id, id, TOTPOutputModel{QStringLiteral("KEY"), 30, needsAuth}};
    };
    // The only code feature needs authorization, so the group has to stay empty.
    await(model->updateFeatures({generator(QStringLiteral("Approve"), true)}));
    const auto menu = makeMenu();
    EXPECT_TRUE(menu->generatorItems().isEmpty());
    // No company name: the organisation code stands in.
    EXPECT_EQ(menu->companyLine(), QStringLiteral("demo"));
    EXPECT_EQ(menu->fullName(), QStringLiteral("Mona Adel"));

    // The menu built earlier is used again, so the new features must show without building
    // another. The protected one still adds nothing, and the group is the single /totp entry.
    await(model->updateFeatures({generator(QStringLiteral("Approve"), true), generator(QStringLiteral("Generate"), false)}));
    EXPECT_EQ(routesOf(menu->generatorItems()), QStringList{QStringLiteral("/totp")});

    // Every item but the deletion entries and the sign-out opens its route on top of the menu.
    for (const QString &route : kAlways + QStringList{QStringLiteral("/totp")})
        menu->activate(route);
    EXPECT_EQ(pushed, kAlways + QStringList{QStringLiteral("/totp")});
    // Signing out goes through the presenter, not through the pushed routes, since it replaces the
    // screens instead of adding one on top.
    menu->activate(QStringLiteral("/logout"));
    EXPECT_EQ(presenter.routes, QStringList{QStringLiteral("/logout")});
}

TEST_F(SideMenuControllerTest, SigningOutWithUnsentSalesWarnsWithTheirCount)
{
    QTemporaryDir folder;
    // Declared after the temporary folder and so destroyed before it, which lets the till go
    // before its files are removed.
    POSSessionManager till(QStringLiteral("demo"), model->userId(), nullptr, folder.path());
    ScreenServices services = this->services();
    services.posSessionManager = [&till] { return &till; };
    QStringList questions;
    bool signOutAnyway = false;
    // The callback reads signOutAnyway at the moment it answers, so changing the variable later
    // changes the reply of this same menu.
    SideMenuController menu(services, dialogs, QDateTime::currentDateTimeUtc,
                            [&](QString question, QString, QString) -> QCoro::Task<bool> {
                                questions << question;
                                co_return signOutAnyway;
                            });

    menu.activate(QStringLiteral("/logout"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !presenter.routes.isEmpty(); }, TestTime::limit(10000))) << "nothing unsent: no question";
    EXPECT_TRUE(questions.isEmpty());

    // Forgets the first sign-out, so that a later route can only come from a later attempt.
    presenter.routes.clear();
    auto sales = await(till.databaseController().getPOSTransactionRepository());
    // The sales add up: the first pass asks about one, the second about two. Each attempt asks
    // once, so the number of questions equals number, and the two texts cover singular and plural.
    for (int number : {1, 2}) {
        POSTransaction sale = sampleSale(number);
        ASSERT_TRUE(await(sales->createTransaction(sale)));
        menu.activate(QStringLiteral("/logout"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return questions.size() == number; }, TestTime::limit(10000)));
    }
    EXPECT_EQ(questions, (QStringList{QStringLiteral("1 sale has not been sent yet. It is sent after the next sign-in. Sign out anyway?"),
                                      QStringLiteral("2 sales have not been sent yet. They are sent after the next sign-in. Sign out anyway?")}));
    // The question is recorded before its answer is handled, so the loop runs a little longer to
    // let a wrong sign-out show itself.
    QTest::qWait(10);
    EXPECT_TRUE(presenter.routes.isEmpty()) << "the cashier stayed";

    signOutAnyway = true;
    menu.activate(QStringLiteral("/logout"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !presenter.routes.isEmpty(); }, TestTime::limit(10000)));
    EXPECT_EQ(presenter.routes, QStringList{QStringLiteral("/logout")});
}
