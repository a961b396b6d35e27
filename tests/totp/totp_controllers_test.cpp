/*
 * Checks how one-time codes are shown, listed and asked for, mostly on a clock the tests set by
 * hand. Feature descriptions go in at one end; cards, toasts and the value a dialog closes with
 * are read at the other. The secret parts are shared by the whole process, so the fixture sets
 * them before each test and takes them away after it. The last test goes through the real dialog
 * service and the machine's own clock.
 */
#include "app_model.h"
#include "controls/app_dialog_service.h"
#include "in_memory_credential_store.h"
#include "support/await.h"
#include "support/clean_preferences.h"
#include "support/log_capture.h"
#include "support/test_secret.h"
#include "support/test_time.h"
#include "totp/totp_card_controller.h"
#include "totp/totp_helper.h"
#include "totp/totp_list_controller.h"
#include "totp/validate_totp_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace {

// The optionals let a test leave out one setting at a time; a missing key and an empty one are
// different cases. The title follows from the id: "Second" gives "Second title".
FeatureOutputModel feature(const QString &id, std::optional<QString> key, std::optional<int> interval, std::optional<bool> needsAuth)
{
    return {id, id + QStringLiteral(" title"), TOTPOutputModel{std::move(key), interval, needsAuth}};
}

class TOTPControllers : public CleanPreferences
{
protected:
    void SetUp() override
    {
        CleanPreferences::SetUp();
        TOTPSecret::use(kTestSecretParts);
    }
    // Runs after a failed assertion too, so the secret does not leak into the next test.
    void TearDown() override { TOTPSecret::use(std::nullopt); }

    // Milliseconds, read through the callbacks at each call, so assigning here moves the
    // controllers' time. 45'000 lies halfway through the 30-second step from 30'000 to 60'000.
    qint64 now = 45'000;
};

} // namespace

TEST_F(TOTPControllers, ACardShowsItsCodeAtOnceAndFollowsTheClock)
{
    TOTPCardController card(QStringLiteral("Discount"), 30, QStringLiteral("ABCDEF"), [this] { return now; });
    EXPECT_EQ(card.currentCode(), QStringLiteral("350758"));
    EXPECT_DOUBLE_EQ(card.progress(), 0.5);
    EXPECT_TRUE(card.isRefreshing());

    // Right after the step changes the ring is full again.
    now = 60'000;
    // Refreshed by hand, so the check does not depend on when the card's own timer ticks. 60'000
    // is exactly two steps of 30 seconds, hence a new code and a full ring.
    card.refresh();
    EXPECT_EQ(card.currentCode(), TOTPHelper::codeAt(kTestSecretParts, QStringLiteral("ABCDEF"), 30, 60'000));
    EXPECT_DOUBLE_EQ(card.remaining(), 1.0);

    // Created after the manual refresh, so the signal it waits for has to come from the card's
    // running timer.
    QSignalSpy ticks(&card, &TOTPCardController::refreshed);
    EXPECT_TRUE(ticks.wait(TestTime::limit(1000)));
    card.onClose();
    EXPECT_FALSE(card.isRefreshing());
}

TEST_F(TOTPControllers, ACardWithoutKeyOrUsableIntervalComputesNothing)
{
    // Each row spoils one input: no key, a zero interval, no interval. The clock still stands
    // mid-step, where a working card reports 0.5, so a progress of 0 comes from the refusal.
    for (const auto &[interval, key] : {std::pair<std::optional<int>, std::optional<QString>>{30, std::nullopt},
                                        {0, QStringLiteral("ABCDEF")}, {std::nullopt, QStringLiteral("ABCDEF")}}) {
        TOTPCardController card(QStringLiteral("Discount"), interval, key, [this] { return now; });
        EXPECT_TRUE(card.currentCode().isEmpty());
        EXPECT_EQ(card.progress(), 0);
        EXPECT_FALSE(card.isRefreshing());
    }
}

TEST_F(TOTPControllers, OnlyFeaturesThatCanGenerateCodesAreListedInTheUsersOrder)
{
    // Each dropped row fails for one reason: protected, no settings, no key, empty key, zero
    // interval. "NoFlag" stays, so a missing flag counts as not protected.
    const QList<FeatureOutputModel> features = {
        feature(QStringLiteral("Protected"), QStringLiteral("K1"), 30, true),
        feature(QStringLiteral("Second"), QStringLiteral("K2"), 60, false),
        {QStringLiteral("NoSettings"), QStringLiteral("No settings"), std::nullopt},
        feature(QStringLiteral("NoKey"), std::nullopt, 30, false),
        feature(QStringLiteral("EmptyKey"), QString(), 30, false),
        feature(QStringLiteral("ZeroInterval"), QStringLiteral("K3"), 0, false),
        feature(QStringLiteral("NoFlag"), QStringLiteral("K4"), 30, std::nullopt),
    };
    QStringList ids;
    for (const FeatureOutputModel &listed : TOTPListController::generatorFeatures(features))
        ids << *listed.id;
    EXPECT_EQ(ids, (QStringList{QStringLiteral("Second"), QStringLiteral("NoFlag")}));

    auto model = std::make_unique<AppModel>(std::make_shared<InMemoryCredentialStore>());
    await(model->updateFeatures(features));
    TOTPListController list(*model, [this] { return now; });
    // Has to stop the test on failure, as the next line takes the first card.
    ASSERT_EQ(list.cards().size(), 2);
    EXPECT_EQ(static_cast<TOTPCardController *>(list.cards().front())->title(), QStringLiteral("Second title"));

    // Without the deployment's secret pieces nothing is listed, and nothing validates.
    LogCapture log;
    TOTPSecret::use(std::nullopt);
    TOTPListController none(*model, [this] { return now; });
    EXPECT_TRUE(none.cards().isEmpty());
    // codeAt is handed the parts and so still makes a code, while validateCode relies on the
    // shared ones that were just removed.
    EXPECT_FALSE(TOTPHelper::validateCode(QStringLiteral("K2"), 60, *TOTPHelper::codeAt(kTestSecretParts, QStringLiteral("K2"), 60, 0)));
}

TEST_F(TOTPControllers, TheCheckDialogClosesWithTrueOnlyForTheCurrentCode)
{
    QStringList toasts;
    std::vector<bool> closed;
    QStringList checked;
    // The check runs on the test's clock and notes each code that reaches it, which shows when the
    // controller asks at all. Controllers made here write to the same lists, so later expectations
    // include earlier entries.
    const auto makeController = [&](std::optional<QString> key) {
        return std::make_unique<ValidateTOTPController>(
            feature(QStringLiteral("Discount"), std::move(key), 30, true),
            [&](const QString &key, int interval, const QString &code) {
                checked << code;
                return TOTPHelper::validateCodeAt(kTestSecretParts, key, interval, code, now);
            },
            [&](const QString &text) { toasts << text; }, [&](bool valid) { closed.push_back(valid); });
    };
    const auto controller = makeController(QStringLiteral("ABCDEF"));

    // Digits only; nothing is checked before the sixth.
    controller->setCode(QStringLiteral("98a"));
    // Five digits, one short of a full code.
    controller->setCode(QStringLiteral("98221"));
    EXPECT_TRUE(checked.isEmpty());
    // The previous interval's code is refused and the field starts again; tries are not limited.
    controller->setCode(QStringLiteral("982212"));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("invalid_otp")});
    EXPECT_TRUE(controller->code().isEmpty());
    EXPECT_TRUE(closed.empty());
    // The code the card test expects for the same key, interval and clock; the spaces around it do
    // not count against it.
    controller->setCode(QStringLiteral(" 350758 "));
    EXPECT_EQ(toasts.last(), QStringLiteral("submitted_successfully"));
    // A single entry: the refused try before it did not close the dialog.
    EXPECT_EQ(closed, std::vector<bool>{true});

    // A protected feature without a key never opens.
    const auto keyless = makeController(std::nullopt);
    keyless->setCode(QStringLiteral("350758"));
    EXPECT_EQ(toasts.last(), QStringLiteral("invalid_otp"));
    // With no key even the digits accepted above are refused, so dismissing is what closes this
    // one, with false.
    keyless->dismiss();
    EXPECT_EQ(closed, (std::vector<bool>{true, false}));
}

// A question opened above the code's dialog meanwhile (going offline asks to clear the sale) is not
// the code's to answer: a valid code closes its own dialog, and the question stays for the cashier.
TEST_F(TOTPControllers, AValidCodeClosesItsOwnDialogNotAQuestionOpenedAboveIt)
{
    AppDialogService dialogs(nullptr);
    const QString key = QStringLiteral("ABCDEF");
    // A day's step: the code typed is still the current one however busy the machine.
    const int interval = 86'400;
    // Kept as tasks and awaited at the end: each finishes when its dialog closes, so awaiting here
    // would block the test.
    auto asking = ValidateTOTPController::ask(dialogs, feature(QStringLiteral("Discount"), key, interval, true));
    auto question = AppDialogService::confirm(QStringLiteral("Clear the current sale?"), QStringLiteral("Yes"), QStringLiteral("No"));
    AppSurfaceModel &surfaces = *dialogs.surfaces();
    ASSERT_EQ(surfaces.rowCount(), 2);
    // Rows stand in opening order, the code's dialog first. The ids are taken now because row
    // numbers shift once a dialog closes.
    const int codeDialog = surfaces.data(surfaces.index(0), AppSurfaceModel::SurfaceIdRole).toInt();
    const int questionDialog = surfaces.data(surfaces.index(1), AppSurfaceModel::SurfaceIdRole).toInt();
    // The controller is reached through the properties meant for the dialog's view, so the test
    // needs no window.
    const QVariantMap properties = surfaces.data(surfaces.index(0), AppSurfaceModel::OptionsRole).toMap().value(QStringLiteral("properties")).toMap();
    auto *controller = properties.value(QStringLiteral("controller")).value<ValidateTOTPController *>();
    ASSERT_NE(controller, nullptr);

    controller->setCode(*TOTPHelper::generateCode(key, interval));
    EXPECT_FALSE(surfaces.isOpen(codeDialog));
    ASSERT_TRUE(surfaces.isOpen(questionDialog)) << "the code answered the question above it";
    EXPECT_TRUE(await(std::move(asking)));
    // Gives the question its answer; without it the await below would not finish.
    surfaces.close(questionDialog, false);
    EXPECT_FALSE(await(std::move(question)));
}
