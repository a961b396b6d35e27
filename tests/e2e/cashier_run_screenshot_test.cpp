#include "cashier_session.h"
#include "pos_v3/shifts/pos_close_shift_controller.h"
#include "sync_ledger.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// A cashier's day in the real app against the fake service, driven by keys and clicks: the shift
// opens, three items go into the cart, the sale is paid in cash and card, submitted and printed; a
// second sale is made offline and reaches the service when the till is back online; the shift closes.
class CashierRunScreenshot : public CashierSession, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        CashierSession::SetUp();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
        sync.install(service);
    }

    void TearDown() override
    {
        setOnline(true);
        CashierSession::TearDown();
    }

    SyncLedger sync;
};

TEST_P(CashierRunScreenshot, ACashierSellsOnlineAndOfflineAndEachSaleReachesTheServiceOnce)
{
    ASSERT_NE(showRoot(QSize(1280, 800)), nullptr);
    ASSERT_NE(signIn(), nullptr);
    const int homeDepth = depth();
    capture(QStringLiteral("e2e_01_home"));

    // The shift: the sales button opens it, the cashier picks the till and counts the drawer.
    openShift(QStringLiteral("500"), QStringLiteral("e2e_02_open_shift"));
    if (HasFatalFailure())
        return;
    capture(QStringLiteral("e2e_03_sales_screen"));

    // Three items: one found by typing in the search field, one scanned, one with batches.
    search(QStringLiteral("water"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QQuickItem *grid = find(QStringLiteral("itemGrid"));
        return grid && grid->property("count").toInt() == 1;
    }, TestTime::limit(15000)));
    capture(QStringLiteral("e2e_04_search"));
    clickCard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cart().lines().size() == 1; }, TestTime::limit(15000))) << cartItems().join(u' ').toStdString();
    EXPECT_EQ(cartItems(), QStringList{QStringLiteral("WATER-1L/")});
    capture(QStringLiteral("e2e_05_searched_added"));
    search(QStringLiteral("para"));
    // The water's card stays until the new search has run.
    ASSERT_TRUE(TestTime::waitUntil([&] { return firstCardTitle() == QStringLiteral("Paracetamol 500 mg"); }, 15000, [&] {
        return QStringLiteral("first card \"%1\", search field \"%2\"")
            .arg(firstCardTitle(), find(QStringLiteral("itemSearchField"))->property("text").toString());
    }));
    clickCard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cart().lines().size() == 2; }, TestTime::limit(15000))) << cartItems().join(u' ').toStdString();
    // The line editor asks for its batch: the cashier takes the first one offered, and Enter saves.
    click(QStringLiteral("batchField"));
    QTest::keyClick(m_window, Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QObject *offers = find(QStringLiteral("batchField"))->findChild<QObject *>(QStringLiteral("offers"));
        return offers && offers->property("visible").toBool();
    }, TestTime::limit(15000)));
    QTest::keyClick(m_window, Qt::Key_Return);
    // The batch's expiry date fills in from the store; saved before it, the line would lack it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("expiryField"))->property("text").toString() == QStringLiteral("2027-01-10"); }, TestTime::limit(15000)));
    QTest::keyClick(m_window, Qt::Key_Return);
    const bool batchAdded = QTest::qWaitFor([&] { return cart().lines().back()->batchNumber.has_value(); }, TestTime::limit(15000));
    capture(QStringLiteral("e2e_06_batch_item"));
    ASSERT_TRUE(batchAdded) << cartItems().join(u' ').toStdString();
    // The service answers the two lines the cashier sold.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sales()->controller()->isValidated(); }, TestTime::limit(15000)));
    EXPECT_EQ(cartItems(), (QStringList{QStringLiteral("WATER-1L/"), QStringLiteral("PARA-500/B-2025-01")}));
    // The water's second barcode adds a piece: a line of its own, as the water's line is not the last.
    const auto pieces = [&] {
        double sum = 0;
        for (const CartLinePtr &line : cart().lines())
            sum += line->enteredQuantity();
        return sum;
    };
    const double before = pieces();
    scan(QStringLiteral("6221000000048"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pieces() == before + 1; }, TestTime::limit(15000))) << cartItems().join(u' ').toStdString();
    capture(QStringLiteral("e2e_07_scanned"));

    // Paid partly in cash, the rest by card; created, submitted and printed once.
    const QString online = sell(QStringLiteral("e2e_08"), 20);
    ASSERT_FALSE(online.isEmpty());
    EXPECT_EQ(printed, 1);
    EXPECT_GT(QFileInfo(folder.filePath(QStringLiteral("receipt.pdf"))).size(), 0);
    // "New" after the submitted sale starts an empty one at once.
    click(QStringLiteral("newButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cart().lines().isEmpty(); }, TestTime::limit(15000)));
    ASSERT_TRUE(reaches(StateKind::LoadedState));

    // Offline the till sells from its store and queues the sale; the service cannot be reached.
    sync.setFaults([] { return SyncLedger::Fault::DropBeforeRecording; });
    setOnline(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sales()->isOnline(); }, TestTime::limit(15000)));
    ASSERT_TRUE(reaches(StateKind::LoadedState));
    // With no sale in progress going offline asks nothing: the bottle joins at once.
    scan(QStringLiteral("6221000000031"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cart().lines().size() == 1; }, TestTime::limit(15000)));
    EXPECT_EQ(AppDialogService::current()->surfaces()->rowCount(), 0);
    capture(QStringLiteral("e2e_10_offline_cart"));
    const QString offline = sell(QStringLiteral("e2e_11_offline"), 0);
    ASSERT_FALSE(offline.isEmpty());
    EXPECT_EQ(printed, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sales()->unsyncedCount() == 1; }, TestTime::limit(15000)));
    EXPECT_TRUE(sync.recorded().empty());

    // Back online, the sync delivers the queued sale.
    sync.setFaults([] { return SyncLedger::Fault::None; });
    setOnline(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.recorded().size() == 1 && sales()->unsyncedCount() == 0; }, TestTime::limit(20000)));
    capture(QStringLiteral("e2e_14_synced"));

    // Each sale is held once: the online one as a submitted draft, the offline one by the sync.
    const QList<QJsonObject> drafts = submittedDrafts();
    ASSERT_EQ(drafts.size(), 1);
    EXPECT_EQ(drafts.front().value(QStringLiteral("localId")).toString(), online);
    QStringList methods;
    for (const QJsonValue payment : drafts.front().value(QStringLiteral("payments")).toArray())
        methods << payment.toObject().value(QStringLiteral("paymentMethod")).toString();
    EXPECT_EQ(methods, (QStringList{QStringLiteral("Cash"), QStringLiteral("Card")}));
    EXPECT_EQ(sync.recorded().count(offline), 1U);
    EXPECT_EQ(sync.resends(), 0);

    // The shift closes from the sales screen's bar and the till returns home.
    click(QStringLiteral("closeShiftButton"));
    POSCloseShiftController *closing = waitFor<POSCloseShiftController>();
    ASSERT_NE(closing, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closing->amounts().size() == 2; }, TestTime::limit(15000)));
    ASSERT_TRUE(settlesAt(homeDepth + 2));
    capture(QStringLiteral("e2e_15_close_shift"));
    click(QStringLiteral("closeShiftButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive<POSCloseShiftController>().isEmpty(); }, TestTime::limit(10000)));
    EXPECT_TRUE(shifts.shifts().back().closing.has_value());
    EXPECT_TRUE(settlesAt(homeDepth));
    capture(QStringLiteral("e2e_16_home_after_close"));
}

INSTANTIATE_TEST_SUITE_P(Languages, CashierRunScreenshot, ::testing::Values("en", "ar"));

} // namespace
