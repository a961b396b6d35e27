#include "app_router.h"
#include "cashier_session.h"
#include "identity/login_screen_controller.h"
#include "support/till_shape.h"
#include "sync_ledger.h"

namespace {

// Every page is replaced (what a 401 or a switch of organisation does) while the sales screen waits
// for a supervisor's code: the question goes with its screen, the sign-in page shows with nothing
// over it, and the sale is neither stored for the sync nor sent.
class ScreenGoneScreenshot : public CashierSession, public ::testing::WithParamInterface<TillShape>
{
protected:
    void SetUp() override
    {
        CashierSession::SetUp();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam().language));
        sync.install(service);
    }

    void snap(const QString &step)
    {
        const QSize size = GetParam().size;
        capture(QStringLiteral("screen_gone_%1x%2_%3").arg(size.width()).arg(size.height()).arg(step));
    }

    [[nodiscard]] qsizetype submissions() const
    {
        return std::ranges::count_if(service.requestsTo("POST", QStringLiteral("/api/pos/create-update-validate-draft-invoice")),
                                     [](const auto &request) { return request.json().toObject().value("isSubmit").toBool(); });
    }

    SyncLedger sync;
};

TEST_P(ScreenGoneScreenshot, ASignOutWithTheSupervisorAskedWithdrawsTheQuestionAndMakesNoSale)
{
    ASSERT_NE(showRoot(GetParam().size), nullptr);
    ASSERT_NE(signIn(), nullptr);
    ASSERT_NO_FATAL_FAILURE(openShift(QStringLiteral("500"), QStringLiteral("screen_gone_open_shift")));
    scan(QStringLiteral("6221000000031"));
    ASSERT_TRUE(TestTime::waitUntil([&] { return sales() && cart().lines().size() == 1 && sales()->controller()->isValidated() && !sales()->isValidating(); },
                                    15000, [&] { return seen(); }));
    if (AppLayoutMetrics::isLandscape(m_window->width(), m_window->height())) {
        click(QStringLiteral("checkoutButton"));
        ASSERT_TRUE(reaches(StateKind::CheckoutState));
    }
    // Above the profile's cap of 15 %: only a supervisor's code lets the sale through.
    cart().setDiscountPercent(30);
    pay(0, QString::number(cart().grandTotal(), 'f', 2));
    click(QStringLiteral("createButton"));
    ASSERT_TRUE(surfacesHoldFocus(1));
    ASSERT_NE(find(QStringLiteral("codeInput")), nullptr);
    snap(QStringLiteral("1_supervisor_asked"));

    AppRouter::instance().replaceAllNamed(QStringLiteral("/logout"));
    ASSERT_TRUE(TestTime::waitUntil([&] { return sales() == nullptr && !alive<LoginScreenController>().isEmpty(); }, 10000, [&] { return seen(); }));
    ASSERT_TRUE(settlesAt(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(10000)));
    snap(QStringLiteral("2_signed_out"));
    EXPECT_EQ(submissions(), 0);
    EXPECT_TRUE(sync.recorded().empty());
}

INSTANTIATE_TEST_SUITE_P(Tills, ScreenGoneScreenshot,
                         ::testing::Values(TillShape{QSize(1280, 800), "en"}, TillShape{QSize(800, 1280), "ar"}));

} // namespace
