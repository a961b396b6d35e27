#include "cashier_session.h"
#include "demo_listings.h"
#include "support/held_answers.h"
#include "issued_invoices.h"
#include "payment_entry_ledger.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/invoices/pos_return_invoice_controller.h"
#include "pos_v3/payment_entry/pos_payment_entry_controller.h"
#include "pos_v3/shifts/pos_close_shift_controller.h"
#include "support/await.h"
#include "support/till_shape.h"
#include "sync_ledger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A close left on its way while the service takes its time to answer: the service closes the
// shift, and every screen of it on the till learns that. What a cashier records on such a screen
// meanwhile goes into no shift that may be closed: the cashier is told so by name at once, and
// the screen goes back to where a till without a shift goes once the close is answered.
class ClosedShiftScreenshot : public CashierSession, public ::testing::WithParamInterface<TillShape>
{
protected:
    void SetUp() override
    {
        CashierSession::SetUp();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam().language));
        sync.install(service);
        sync.holdSubmittedDrafts(service);
        invoices.install(service);
        DemoListings::install(service);
        entries.install(service);
        closing.install(service);
    }

    void TearDown() override
    {
        closing.release();
        CashierSession::TearDown();
    }

    [[nodiscard]] bool isLandscape() const { return AppLayoutMetrics::isLandscape(m_window->width(), m_window->height()); }

    void snap(const QString &step)
    {
        capture(QStringLiteral("closed_shift_%1x%2_%3").arg(GetParam().size.width()).arg(GetParam().size.height()).arg(step));
    }

    // Signs in and opens the shift from the sales feature; ends on the loaded sales screen.
    void startDay(const QString &step)
    {
        ASSERT_NE(showRoot(GetParam().size), nullptr);
        ASSERT_NE(signIn(), nullptr);
        homeDepth = depth();
        ASSERT_NO_FATAL_FAILURE(openShift(QStringLiteral("500"), QStringLiteral("closed_shift_%1").arg(step)));
        shiftId = shifts.shifts().front().id;
    }

    // On the close screen: the service closes the shift and holds its answer; the cashier leaves by
    // the back arrow and is on the page the close screen was opened from.
    void leaveTheClose(const QString &step)
    {
        POSCloseShiftController *closer = waitFor<POSCloseShiftController>();
        ASSERT_NE(closer, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return closer->amounts().size() == 2; }, TestTime::limit(15000)));
        const int pages = depth();
        closing.hold();
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("closeShiftButton")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return closing.isHoldingAnAnswer(); }, TestTime::limit(15000)));
        ASSERT_TRUE(shifts.shifts().front().closing.has_value());
        snap(step);
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("appBarBack")));
        ASSERT_TRUE(settlesAt(pages - 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return alive<POSCloseShiftController>().isEmpty(); }, TestTime::limit(10000)));
    }

    // From the home: the close screen of the point-of-sale home, left on its way; ends on the home.
    void leaveTheCloseFromPosHome(const QString &step)
    {
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("moduleHeader")));
        ASSERT_TRUE(settlesAt(homeDepth + 1));
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("posHomeCloseShift")));
        ASSERT_NO_FATAL_FAILURE(leaveTheClose(step));
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("appBarHome")));
        ASSERT_TRUE(settlesAt(homeDepth));
    }

    // The text of the dialog on top: an error dialog's title, a question's text.
    [[nodiscard]] QString topDialogText() const
    {
        const AppSurfaceModel &surfaces = *m_dialogs.surfaces();
        if (surfaces.rowCount() == 0)
            return {};
        const QVariantMap options = surfaces.index(surfaces.rowCount() - 1).data(AppSurfaceModel::OptionsRole).toMap();
        const QVariantMap properties = options.value(QStringLiteral("properties")).toMap();
        return properties.isEmpty() ? options.value(QStringLiteral("title")).toString() : properties.value(QStringLiteral("title")).toString();
    }

    // The cashier is told at once, by name, that the record was not made.
    void toldNotRecorded(const QString &record, const QString &why)
    {
        const QString expected = POSTexts::text(why, {POSTexts::text(record)});
        ASSERT_TRUE(TestTime::waitUntil([&] { return topDialogText() == expected; }, 10000, [&] { return topDialogText(); }));
    }

    // The notice outlives the screen the shift took with it; Enter closes it.
    void acknowledgeNotice()
    {
        ASSERT_EQ(m_dialogs.surfaces()->rowCount(), 1);
        QTest::keyClick(m_window, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(10000)));
    }

    // The answer comes: the shift is closed in the till's store, and the screens of it have gone.
    void releaseTheClose(int landsAt, int noticesLeft = 0)
    {
        closing.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !storedShiftOpen(); }, TestTime::limit(15000)));
        ASSERT_TRUE(settlesAt(landsAt));
        EXPECT_TRUE(alive<POSTransactionsScreenController>().isEmpty());
        EXPECT_TRUE(alive<POSReturnInvoiceController>().isEmpty());
        EXPECT_TRUE(alive<POSPaymentEntryController>().isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == noticesLeft; }, TestTime::limit(10000)));
    }

    [[nodiscard]] bool storedShiftOpen() const
    {
        POSSessionManager *manager = m_state->posSessionManager();
        if (!manager)
            return false;
        const auto shifts = await(manager->databaseController().getPOSShiftRepository());
        return await(shifts->hasOpenShift(manager->userId()));
    }

    // The sales and returns the till stored for the shift.
    [[nodiscard]] QStringList storedRecords() const
    {
        const auto repository = await(m_state->posSessionManager()->databaseController().getPOSTransactionRepository());
        QStringList ids;
        for (const POSTransaction &record : await(repository->getShiftTransactions(shiftId)))
            ids << record.posTransactionId.value_or(QString());
        return ids;
    }

    // What the service holds for the shift: its sales and returns by local id, and its payment entries.
    [[nodiscard]] QStringList heldRecords() const
    {
        QStringList ids;
        for (const auto &[localId, body] : sync.recorded()) {
            if (QJsonDocument::fromJson(body).object().value(QStringLiteral("openShiftId")).toString() == shiftId)
                ids << localId;
        }
        for (const auto &[localId, body] : entries.recorded()) {
            if (QJsonDocument::fromJson(body).object().value(QStringLiteral("openShiftId")).toString() == shiftId)
                ids << localId;
        }
        return ids;
    }

    [[nodiscard]] int closedWithCount() const
    {
        return shifts.shifts().front().closing->value(QStringLiteral("transactionsCount")).toInt();
    }

    // Water sold in cash, taken by the service; answers its local id.
    QString sellWater(const QString &step)
    {
        scanWater(1);
        return sell(QStringLiteral("closed_shift_%1x%2_%3").arg(GetParam().size.width()).arg(GetParam().size.height()).arg(step),
                    cart().grandTotal());
    }

    SyncLedger sync;
    IssuedInvoices invoices{sync};
    PaymentEntryLedger entries;
    HeldAnswers closing;
    int homeDepth = 0;
    QString shiftId;
};

TEST_P(ClosedShiftScreenshot, ASaleCreatedWhileTheCloseIsOnItsWayIsNotRecordedAndTheCashierIsTold)
{
    ASSERT_NO_FATAL_FAILURE(startDay(QStringLiteral("sales_01_open_shift")));
    const QString sold = sellWater(QStringLiteral("sales_02_sale"));
    ASSERT_FALSE(sold.isEmpty());
    click(QStringLiteral("newButton"));
    ASSERT_TRUE(reaches(StateKind::LoadedState));

    // Landscape closes from the sales screen's own button; portrait from the point-of-sale home,
    // after which the cashier opens the sales screen again on the shift the till still holds open.
    if (isLandscape()) {
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("closeShiftButton")));
        ASSERT_NO_FATAL_FAILURE(leaveTheClose(QStringLiteral("sales_03_closing")));
    } else {
        ASSERT_NO_FATAL_FAILURE(backHome(homeDepth));
        ASSERT_NO_FATAL_FAILURE(leaveTheCloseFromPosHome(QStringLiteral("sales_03_closing")));
        ASSERT_NO_FATAL_FAILURE(openFeature(QStringLiteral("sales")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return sales() != nullptr && sales()->isLoaded(); }, TestTime::limit(20000)));
    }
    ASSERT_TRUE(reaches(StateKind::LoadedState));
    const int salesDepth = depth();

    // The cashier rings up the next sale on the screen they came back to.
    ASSERT_NO_FATAL_FAILURE(scanWater(2));
    if (isLandscape()) {
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("checkoutButton")));
        ASSERT_TRUE(reaches(StateKind::CheckoutState));
    }
    ASSERT_NO_FATAL_FAILURE(pay(0, QString::number(cart().grandTotal(), 'f', 2)));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("createButton")));
    ASSERT_NO_FATAL_FAILURE(toldNotRecorded(QStringLiteral("this_sale"), QStringLiteral("not_recorded_shift_closing")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sales() && !sales()->isBusy(); }, TestTime::limit(10000)));
    snap(QStringLiteral("sales_04_created_while_closing"));
    EXPECT_EQ(storedRecords(), QStringList{sold});

    ASSERT_NO_FATAL_FAILURE(releaseTheClose(salesDepth - 1, 1));
    snap(QStringLiteral("sales_05_screen_gone"));
    ASSERT_NO_FATAL_FAILURE(acknowledgeNotice());
    EXPECT_EQ(storedRecords(), QStringList{sold});
    EXPECT_EQ(heldRecords(), QStringList{sold});
    EXPECT_EQ(submittedDrafts().size(), 1);
    EXPECT_EQ(closedWithCount(), 1);

    // Selling now starts with a new shift.
    ASSERT_NO_FATAL_FAILURE(openFeature(QStringLiteral("sales")));
    EXPECT_NE(waitFor<POSOpenShiftController>(), nullptr);
    EXPECT_EQ(sales(), nullptr);
}

// The close's answer is cut after the service closed the shift. Back on the sales screen, the
// next sale is not recorded into a shift that may be closed: the cashier is told why and offered to
// settle it, and closing again, refused as the shift is closed already, closes it on this till.
TEST_P(ClosedShiftScreenshot, AfterALostCloseASaleIsNotRecordedAndTheCloseIsSettledFromThere)
{
    ASSERT_NO_FATAL_FAILURE(startDay(QStringLiteral("lost_01_open_shift")));
    const QString sold = sellWater(QStringLiteral("lost_02_sale"));
    ASSERT_FALSE(sold.isEmpty());
    click(QStringLiteral("newButton"));
    ASSERT_TRUE(reaches(StateKind::LoadedState));
    int salesDepth = depth();

    // Landscape closes from the sales screen, portrait from the point-of-sale home.
    if (isLandscape()) {
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("closeShiftButton")));
    } else {
        ASSERT_NO_FATAL_FAILURE(backHome(homeDepth));
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("moduleHeader")));
        ASSERT_TRUE(settlesAt(homeDepth + 1));
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("posHomeCloseShift")));
    }
    POSCloseShiftController *closer = waitFor<POSCloseShiftController>();
    ASSERT_NE(closer, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closer->amounts().size() == 2; }, TestTime::limit(15000)));
    FakeService::Fault cut;
    cut.dropConnection = true;
    service.fault(QStringLiteral("POST"), QStringLiteral("/api/pos/shifts/*"), cut);
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("closeShiftButton")));
    ASSERT_TRUE(TestTime::waitUntil([&] { return closer->message() == POSTexts::text(QStringLiteral("close_shift_answer_lost")); }, 15000,
                                    [&] { return closer->message(); }));
    service.clearFaults();
    ASSERT_TRUE(shifts.shifts().front().closing.has_value());
    snap(QStringLiteral("lost_03_answer_lost"));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("appBarBack")));
    if (isLandscape()) {
        ASSERT_TRUE(settlesAt(salesDepth));
    } else {
        ASSERT_TRUE(settlesAt(homeDepth + 1));
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("appBarHome")));
        ASSERT_TRUE(settlesAt(homeDepth));
        ASSERT_NO_FATAL_FAILURE(openFeature(QStringLiteral("sales")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return sales() != nullptr && sales()->isLoaded(); }, TestTime::limit(20000)));
        ASSERT_TRUE(reaches(StateKind::LoadedState));
        salesDepth = depth();
    }

    ASSERT_NO_FATAL_FAILURE(scanWater(2));
    if (isLandscape()) {
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("checkoutButton")));
        ASSERT_TRUE(reaches(StateKind::CheckoutState));
    }
    ASSERT_NO_FATAL_FAILURE(pay(0, QString::number(cart().grandTotal(), 'f', 2)));
    const int salesRequests = int(sync.arrivals().size());
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("createButton")));
    ASSERT_NO_FATAL_FAILURE(toldNotRecorded(QStringLiteral("this_sale"), QStringLiteral("not_recorded_shift_may_be_closed")));
    EXPECT_EQ(sales()->sendNotice(), topDialogText());
    EXPECT_FALSE(sales()->isBusy());
    snap(QStringLiteral("lost_04_sale_not_recorded"));
    EXPECT_EQ(storedRecords(), QStringList{sold});

    // "Close shift": the closing screen, whose close the service refuses as the shift is closed.
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("confirmButton")));
    closer = waitFor<POSCloseShiftController>();
    ASSERT_NE(closer, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closer->amounts().size() == 2; }, TestTime::limit(15000)));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("closeShiftButton")));
    ASSERT_TRUE(TestTime::waitUntil([&] { return topDialogText().contains(QStringLiteral("The shift is already closed")); }, 15000,
                                    [&] { return topDialogText(); }));
    snap(QStringLiteral("lost_05_close_on_this_till"));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("confirmButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !storedShiftOpen(); }, TestTime::limit(15000)));
    ASSERT_TRUE(settlesAt(salesDepth - 1));
    EXPECT_TRUE(alive<POSTransactionsScreenController>().isEmpty());
    snap(QStringLiteral("lost_06_closed"));

    EXPECT_EQ(storedRecords(), QStringList{sold});
    EXPECT_EQ(heldRecords(), QStringList{sold});
    EXPECT_EQ(int(sync.arrivals().size()), salesRequests) << "nothing more reached the service for the shift";
    EXPECT_EQ(closedWithCount(), 1);
}

// The invoice search's close button: the close is left on its way and the cashier starts a return
// of the day's sale. Created before the answer comes, it is refunded into no shift and said so;
// both the return and the search go with the shift.
TEST_P(ClosedShiftScreenshot, AReturnCreatedWhileTheCloseIsOnItsWayIsNotRecordedAndTheCashierIsTold)
{
    ASSERT_NO_FATAL_FAILURE(startDay(QStringLiteral("return_01_open_shift")));
    const QString sold = sellWater(QStringLiteral("return_02_sale"));
    ASSERT_FALSE(sold.isEmpty());
    ASSERT_NO_FATAL_FAILURE(backHome(homeDepth));
    ASSERT_NO_FATAL_FAILURE(openFeature(QStringLiteral("search_invoices")));
    ASSERT_TRUE(settlesAt(homeDepth + 1));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("closeShiftButton")));
    ASSERT_NO_FATAL_FAILURE(leaveTheClose(QStringLiteral("return_03_closing")));

    const QString saleCard = invoiceCardOf(sold);
    ASSERT_FALSE(saleCard.isEmpty()) << "the day's sale is not listed";
    ASSERT_NO_FATAL_FAILURE(clickIn(saleCard, QStringLiteral("returnInvoice")));
    POSReturnInvoiceController *returns = waitFor<POSReturnInvoiceController>();
    ASSERT_NE(returns, nullptr);
    ASSERT_TRUE(TestTime::waitUntil([&] { return returns->stage() == QStringLiteral("loaded") && returns->hasLines(); }, 15000,
                                    [&] { return returns->stage(); }));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("validateButton")));
    ASSERT_TRUE(TestTime::waitUntil([&] { return returns->isValidated(); }, 15000, [&] { return returns->stage(); }));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("paymentMethod_0")));
    ASSERT_NO_FATAL_FAILURE(typeInto(QStringLiteral("amountPaidField"), QString::number(returns->outstanding(), 'f', 2)));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("createButton")));
    ASSERT_NO_FATAL_FAILURE(toldNotRecorded(QStringLiteral("this_return"), QStringLiteral("not_recorded_shift_closing")));
    EXPECT_EQ(returns->stage(), QStringLiteral("loaded"));
    snap(QStringLiteral("return_04_created_while_closing"));

    ASSERT_NO_FATAL_FAILURE(releaseTheClose(homeDepth, 1));
    snap(QStringLiteral("return_05_screens_gone"));
    ASSERT_NO_FATAL_FAILURE(acknowledgeNotice());
    EXPECT_EQ(storedRecords(), QStringList{sold});
    EXPECT_EQ(heldRecords(), QStringList{sold});
    EXPECT_EQ(closedWithCount(), 1);
}

// The payment entry's own close button in landscape, the point-of-sale home's in portrait: an
// entry submitted before the answer comes is paid into no shift and said so, and the screen goes.
TEST_P(ClosedShiftScreenshot, APaymentEntrySubmittedWhileTheCloseIsOnItsWayIsNotRecordedAndTheCashierIsTold)
{
    ASSERT_NO_FATAL_FAILURE(startDay(QStringLiteral("entry_01_open_shift")));
    ASSERT_NO_FATAL_FAILURE(backHome(homeDepth));
    if (isLandscape()) {
        ASSERT_NO_FATAL_FAILURE(openFeature(QStringLiteral("payment_entry")));
        ASSERT_TRUE(settlesAt(homeDepth + 1));
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("closeShiftButton")));
        ASSERT_NO_FATAL_FAILURE(leaveTheClose(QStringLiteral("entry_02_closing")));
    } else {
        ASSERT_NO_FATAL_FAILURE(leaveTheCloseFromPosHome(QStringLiteral("entry_02_closing")));
        ASSERT_NO_FATAL_FAILURE(openFeature(QStringLiteral("payment_entry")));
    }
    POSPaymentEntryController *entry = waitFor<POSPaymentEntryController>();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry->stateName() == QStringLiteral("masterDataLoaded"); }, TestTime::limit(15000)));
    const int entryDepth = depth();

    // A customer from the listing, an amount and an invoice, then Submit.
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("personPrompt")));
    ASSERT_TRUE(surfacesHoldFocus(1));
    QPointer<QQuickItem> customers;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        customers = find(QStringLiteral("listingList"));
        return customers && customers->property("count").toInt() > 1;
    }, TestTime::limit(15000)));
    QTest::keyClick(m_window, Qt::Key_Down);
    QTest::keyClick(m_window, Qt::Key_Down);
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0 && entry->stateName() == QStringLiteral("invoicesLoaded"); },
                                TestTime::limit(15000)));
    ASSERT_NO_FATAL_FAILURE(typeInto(QStringLiteral("paymentEntryAmount"), QStringLiteral("10")));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("invoiceCheck_INV-0002")));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("submitEntry")));
    ASSERT_NO_FATAL_FAILURE(toldNotRecorded(QStringLiteral("this_payment_entry"), QStringLiteral("not_recorded_shift_closing")));
    const auto submitting = std::dynamic_pointer_cast<POSInvoicesLoadedState>(entry->state());
    EXPECT_TRUE(submitting && !submitting->isSubmitting());
    EXPECT_FALSE(entry->isEntryLocked());
    snap(QStringLiteral("entry_03_submitted_while_closing"));

    ASSERT_NO_FATAL_FAILURE(releaseTheClose(entryDepth - 1, 1));
    snap(QStringLiteral("entry_04_screen_gone"));
    ASSERT_NO_FATAL_FAILURE(acknowledgeNotice());
    EXPECT_TRUE(heldRecords().isEmpty());
    EXPECT_EQ(entries.arrivals(), 0);
    const auto repository = await(m_state->posSessionManager()->databaseController().getPOSTransactionRepository());
    EXPECT_TRUE(await(repository->getShiftPaymentEntries(shiftId)).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Tills, ClosedShiftScreenshot,
                         ::testing::Values(TillShape{QSize(1280, 800), "en"}, TillShape{QSize(800, 1280), "ar"}));

} // namespace
