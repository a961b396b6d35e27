/*
 * Opens the promo code dialog from the real landscape sales scene and checks entering, applying,
 * reopening and clearing a code, taking a screenshot in each orientation. The fixture prepares a
 * loaded sale with one line, a forced online profile and the language of the test parameter. The
 * scene shows the screen controller, whose dialogs appear on the surfaces of the dialog service,
 * and the applied code and discount end up in the sale. A test has to enable the extras first, or
 * the link does nothing.
 */
#include "sales_screen_fixture.h"

#include "controls/app_dialog_service.h"
#include "pos_v3/components/pos_promo_code_details_state.h"
#include "support/scene_window.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

namespace {

// The required property is filled from the "sales" entry of the map passed to show(), so the two
// names have to match.
const QString kPromoCodeScene = QStringLiteral(R"qml(
    required property POSTransactionsScreenController sales
    POSLandscapeWidget {
        anchors.fill: parent
        screen: window.sales
    }
)qml");

// The landscape sales screen with a line in the cart; the test turns the extras on, which nothing
// in the app does.
class PromoCodeScreenshot : public SalesScreenFixture, public ::testing::WithParamInterface<const char *>
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }

    void SetUp() override
    {
        // Set before the base SetUp(), because nothing in this fixture stores the profile
        // afterwards.
        profile.forceOnlineMode = true;
        SalesScreenFixture::SetUp();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
        load();
        add(QStringLiteral("PARA-500"));
        presenter.toasts.clear();
    }

    void TearDown() override
    {
        // Dialogs and scene go before the base TearDown(), since the scene was given a pointer to
        // the base fixture's screen. The language is shared by the whole process and is set back
        // to "en" for later tests.
        dialogs.surfaces()->closeDialogs();
        scene.close();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
        SalesScreenFixture::TearDown();
    }

    [[nodiscard]] int openDialogs() const { return dialogs.surfaces()->rowCount(); }
    [[nodiscard]] QQuickItem *find(const QString &name) const { return scene.find(name); }
    [[nodiscard]] QString text(const char *key) const { return AppLocalizations::text(QString::fromLatin1(key)); }

    AppDialogService dialogs{nullptr};
    SceneWindow scene;
};

// A type of its own lets these tests have their own parameter list, so they run in one language
// while the screenshot test runs in two.
class PromoCode : public PromoCodeScreenshot
{
};

} // namespace

TEST_P(PromoCodeScreenshot, TheLinkOpensTheDialogWhichAppliesAndClearsTheCode)
{
    ASSERT_NE(scene.show(kPromoCodeScene, QSize(1280, 800), {{QStringLiteral("sales"), QVariant::fromValue(screen.get())}}), nullptr);
    // A QPointer becomes null if the scene destroys the item while events are processed, which is
    // why it is checked again after waits.
    const QPointer<QQuickItem> link = find(QStringLiteral("addPromoCode"));
    ASSERT_NE(link, nullptr);
    // Off, as in the app: the link does nothing.
    scene.click(link);
    QTest::qWait(200);
    EXPECT_EQ(openDialogs(), 0);

    controller().setExtrasEnabled(true);
    ASSERT_NE(link, nullptr);
    scene.click(link);
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("promoCodeField")) != nullptr; }, TestTime::limit(5000)));
    const QPointer<QQuickItem> field = find(QStringLiteral("promoCodeField"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return field && field->hasActiveFocus(); }, TestTime::limit(5000)));

    // Nothing typed: refused, the dialog stays.
    scene.click(find(QStringLiteral("applyPromoCode")));
    EXPECT_EQ(presenter.toasts, QStringList{text("empty_field")});
    EXPECT_EQ(openDialogs(), 1);
    EXPECT_FALSE(sale().promoCode.has_value());

    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(Screenshots::holdKeyboard(*scene.window(), *field));
    scene.type(QStringLiteral("SPRING"));
    const auto typed = [&] { return field ? field->property("text").toString() : QString(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return typed() == QStringLiteral("SPRING"); }, TestTime::limit(5000))) << typed().toStdString();
    scene.capture(QStringLiteral("promo_code_landscape"));
    ASSERT_NE(field, nullptr);
    // The keyboard is claimed again because the capture came in between, and Return has to reach
    // the field to apply the code.
    ASSERT_TRUE(Screenshots::holdKeyboard(*scene.window(), *field));
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openDialogs() == 0; }, TestTime::limit(5000)));
    EXPECT_EQ(sale().promoCode, QStringLiteral("SPRING"));
    EXPECT_DOUBLE_EQ(sale().promoDiscount, 10.0);
    EXPECT_EQ(presenter.toasts.last(), text("promo_code_discount").replace(QStringLiteral("%s"), QStringLiteral("10.00")));
    // The code changes no total.
    EXPECT_DOUBLE_EQ(cart().grandTotal(), 25);

    // Reopened, in portrait, it starts from the stored code; "clear" takes it away.
    scene.window()->resize(420, 820);
    // The dialog is opened through the controller this time, not through the link in the scene.
    screen->promoCodeTapped();
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("promoCodeField")) != nullptr; }, TestTime::limit(5000)));
    EXPECT_EQ(find(QStringLiteral("promoCodeField"))->property("text").toString(), QStringLiteral("SPRING"));
    scene.capture(QStringLiteral("promo_code_portrait"));
    scene.click(find(QStringLiteral("clearPromoCode")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return openDialogs() == 0; }, TestTime::limit(5000)));
    EXPECT_FALSE(sale().promoCode.has_value());
    EXPECT_DOUBLE_EQ(sale().promoDiscount, 0);
}

TEST_P(PromoCode, TheDialogOpensOnlyForACartWithLinesAndOfflineNotUnderForcedOnline)
{
    controller().setExtrasEnabled(true);
    // Going offline offers a new sale; the cashier keeps this one.
    confirmAnswer = false;
    online.set(false);
    QCoreApplication::processEvents();
    // The cart still has its line, so the connection alone stops the dialog. In the second half it
    // is the other way round: online again, but with the line removed.
    screen->promoCodeTapped();
    EXPECT_EQ(presenter.noInternetPopups.size(), 1u);
    EXPECT_EQ(openDialogs(), 0);

    online.set(true);
    QCoreApplication::processEvents();
    ASSERT_EQ(cart().lines().size(), 1);
    cart().removeLineAt(0);
    screen->promoCodeTapped();
    QTest::qWait(100);
    EXPECT_EQ(openDialogs(), 0);
}

TEST_P(PromoCode, BlanksAreACode)
{
    POSPromoCodeDetailsState state(sale(), presenter);
    // The state is used without a dialog. Two blanks are stored untrimmed and earn the discount of
    // 10, whereas an empty field is refused.
    state.setProperty("code", QStringLiteral("  "));
    state.apply();
    EXPECT_EQ(sale().promoCode, QStringLiteral("  "));
    EXPECT_DOUBLE_EQ(sale().promoDiscount, 10.0);
}

INSTANTIATE_TEST_SUITE_P(Languages, PromoCodeScreenshot, ::testing::Values("en", "ar"));
INSTANTIATE_TEST_SUITE_P(Languages, PromoCode, ::testing::Values("en"));
