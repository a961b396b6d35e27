#include "feature_till_session.h"
#include "menu/side_menu_controller.h"
#include "pos_v3/components/pos_payment_methods_model.h"
#include "pos_v3/controllers/pos_texts.h"
#include "support/await.h"
#include "support/text_fit.h"
#include "sync_ledger.h"

#include <QRegularExpression>

namespace {

const QString kDiscountedStrip = QStringLiteral("6221000000017");
const QString kUnsentBottle = QStringLiteral("6221000000031");

// What a till says of amounts and counts, in either shape and language: an item's price whole in
// its details, a refused discount with the item's maximum as it holds it and its sign after it, the
// payment cards' amounts in cents, and the sign-out question in the form the language gives its count.
class ShownAmountsScreenshot : public FeatureTillSession
{
protected:
    void snap(const QString &step) { snapAs(QStringLiteral("shown_amounts"), step); }

    // Every text of the window, its dialogs and sheets included, that is cut short.
    [[nodiscard]] QStringList cutTexts() const { return TextFit::truncated(m_window->contentItem()); }
};

// The service takes each sale and loses its answer, and the sync never gets through: the till keeps
// every sale as not sent.
class ShownAmountsLandscapeScreenshot : public ShownAmountsScreenshot
{
protected:
    void SetUp() override
    {
        ShownAmountsScreenshot::SetUp();
        sync.install(service);
        sync.holdSubmittedDrafts(service);
        sync.setFaults([] { return SyncLedger::Fault::DropBeforeRecording; });
        sync.loseDraftAnswers = true;
    }

    SyncLedger sync;
};

} // namespace

TEST_P(ShownAmountsScreenshot, TheItemDetailsShowThePriceWhole)
{
    ASSERT_NO_FATAL_FAILURE(openFeatureScreen(QStringLiteral("shown_amounts")));
    click(QStringLiteral("itemInfo"));
    ItemDetailsController *details = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (details = sales()->itemList()->findChild<ItemDetailsController *>()) != nullptr; },
                                TestTime::limit(15000)));
    const QString price = details->landscapeBoxes().front().toMap().value(QStringLiteral("value")).toString();
    ASSERT_TRUE(price.endsWith(QStringLiteral(" Egyptian Pound"))) << price.toStdString();
    ASSERT_TRUE(WindowSettling::settle(*m_window));
    ASSERT_TRUE(drawn());
    snap(QStringLiteral("item_details"));
    EXPECT_FALSE(cutTexts().contains(price)) << cutTexts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tills, ShownAmountsScreenshot,
                         ::testing::Values(FeatureTill{"sales", {QSize(1280, 800), "en"}}, FeatureTill{"sales", {QSize(1280, 800), "ar"}},
                                           FeatureTill{"sales", {QSize(1024, 768), "ar"}}, FeatureTill{"sales", {QSize(800, 1280), "en"}},
                                           FeatureTill{"sales", {QSize(800, 1280), "ar"}}));

TEST_P(ShownAmountsLandscapeScreenshot, TheRefusedDiscountThePaymentCardsAndTheSignOutQuestion)
{
    ASSERT_NO_FATAL_FAILURE(openFeatureScreen(QStringLiteral("shown_amounts")));
    const int salesDepth = depth();

    // The strip's maximum is a fraction of a percent away from a whole one.
    const auto items = await(m_state->posSessionManager()->databaseController().getPOSItemRepository());
    std::optional<POSItem> strip = await(items->tryGetById(QStringLiteral("PARA-500")));
    ASSERT_TRUE(strip.has_value());
    strip->maxAllowedDiscountPercent = 7.5;
    await(items->saveItems({*strip}));
    QStringList toasts;
    const QObject listening;
    QObject::connect(m_dialogs.toasts(), &QAbstractItemModel::rowsInserted, &listening, [&](const QModelIndex &, int first, int) {
        toasts << m_dialogs.toasts()->index(first).data(AppToastModel::TextRole).toString();
    });
    scan(kDiscountedStrip);
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("discountAmountField")) != nullptr; }, TestTime::limit(15000)));
    // 7.5 % of 12.50 is 0.94 a strip.
    typeInto(QStringLiteral("discountAmountField"), QStringLiteral("1"));
    click(QStringLiteral("saveEditor"));
    const QString refusal = POSTexts::text(QStringLiteral("exceeded_max_discount_percent"), {QStringLiteral("\u20667.50%\u2069")});
    ASSERT_TRUE(TestTime::waitUntil([&] { return toasts.contains(refusal); }, 10000, [&] { return toasts.join(QStringLiteral(" | ")); }));
    // As the toast draws it, the sign follows the number in Arabic as in English.
    const QStringList percentages = TextFit::percentPlaces(m_window->contentItem());
    EXPECT_TRUE(percentages.contains(QStringLiteral("7.50 after")) && percentages.filter(QStringLiteral(" before")).isEmpty())
        << percentages.join(u'|').toStdString();
    ASSERT_TRUE(drawn());
    snap(QStringLiteral("1_discount_refused"));
    click(QStringLiteral("cancelEditor"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cart().lines().isEmpty(); }, TestTime::limit(10000)));

    // Paid 5.00 in cash and the rest by card; the created sale's cards show what each took. The
    // service takes the sale and its answer is lost: the sale waits in the till, not sent.
    scan(kUnsentBottle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cart().lines().size() == 1 && !sales()->isBusy(); }, TestTime::limit(15000)));
    click(QStringLiteral("checkoutButton"));
    ASSERT_TRUE(reaches(StateKind::CheckoutState));
    pay(0, QStringLiteral("5"));
    pay(1, QString::number(cart().grandTotal() - 5, 'f', 2));
    click(QStringLiteral("createButton"));
    ASSERT_TRUE(TestTime::waitUntil([&] { return sales()->stateKind() >= StateKind::CreatedState && !sales()->isBusy(); }, 10000,
                                    [&] { return seen(); }));
    // Offline the created sale waits for its own press.
    if (sales()->stateKind() == StateKind::CreatedState)
        click(QStringLiteral("submitButton"));
    ASSERT_TRUE(reaches(StateKind::SubmittedState));
    const POSPaymentMethodsModel &cards = *sales()->paymentMethods();
    ASSERT_TRUE(drawn());
    snap(QStringLiteral("2_payment_cards"));
    static const QRegularExpression inCentsWithCurrency(QStringLiteral(R"(^\d+\.\d\d Egyptian Pound$)"));
    for (int row = 0; row < cards.rowCount(); ++row) {
        const QString amount = cards.data(cards.index(row), POSPaymentMethodsModel::AmountTextRole).toString();
        EXPECT_TRUE(inCentsWithCurrency.match(amount).hasMatch()) << amount.toStdString();
    }
    EXPECT_EQ(cards.data(cards.index(0), POSPaymentMethodsModel::AmountTextRole).toString(), QStringLiteral("5.00 Egyptian Pound"));
    EXPECT_EQ(cards.data(cards.index(1), POSPaymentMethodsModel::AmountTextRole).toString(), QStringLiteral("3.26 Egyptian Pound"));

    // Signing out asks about the one sale not sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sales()->unsyncedCount() == 1; }, TestTime::limit(15000)));
    click(QStringLiteral("newButton"));
    ASSERT_TRUE(reaches(StateKind::LoadedState));
    click(QStringLiteral("appBarBack"));
    ASSERT_TRUE(settlesAt(salesDepth - 1));
    click(QStringLiteral("menuButton"));
    ASSERT_NE(waitFor<SideMenuController>(), nullptr);
    click(QStringLiteral("menuItem:/logout"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 1; }, TestTime::limit(10000)));
    ASSERT_TRUE(WindowSettling::settle(*m_window));
    snap(QStringLiteral("3_sign_out_question"));
    EXPECT_EQ(m_dialogs.surfaces()->index(0).data(AppSurfaceModel::OptionsRole).toMap().value(QStringLiteral("properties")).toMap().value(QStringLiteral("title")),
              AppLocalizations::countText(QStringLiteral("unsent_sales_sign_out"), 1));
    // The cashier stays.
    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(10000)));
}

INSTANTIATE_TEST_SUITE_P(Tills, ShownAmountsLandscapeScreenshot,
                         ::testing::Values(FeatureTill{"sales", {QSize(1280, 800), "en"}}, FeatureTill{"sales", {QSize(1280, 800), "ar"}}));
