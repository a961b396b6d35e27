#include "pos_v3/shifts/pos_close_shift_controller.h"

#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/database/pos_sample_sale.h"
#include "pos_v3/managers/pos_transaction_manager.h"
#include "pos_v3/shifts/pos_open_shift_controller.h"
#include "payment_entry_ledger.h"
#include "shift_test_fixture.h"
#include "string_extensions.h"
#include "support/child_process.h"
#include "support/commit_stop.h"
#include "support/fake_online_flag.h"
#include "support/held_answers.h"
#include "support/kept_payment_entry.h"
#include "in_memory_credential_store.h"
#include "support/manual_clock.h"
#include "support/test_time.h"
#include "support/text_fit.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTextLayout>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <utility>

namespace {

const LocalizedObject kCash(QStringLiteral("Cash"), QStringLiteral("Cash"));
const LocalizedObject kCard(QStringLiteral("Card"), QStringLiteral("Card"));

POSTransaction sale(const QString &shiftId, double grandTotal, const LocalizedObject &method, double paid, double change = 0)
{
    POSTransaction transaction = sampleSale(1);
    transaction.shiftId = shiftId;
    transaction.grandTotal = grandTotal;
    transaction.payments = {POSPayment{method, paid}};
    transaction.changeAmount = change;
    return transaction;
}

POSTransaction refund(const QString &shiftId, double grandTotal, const LocalizedObject &method)
{
    POSTransaction transaction = sale(shiftId, grandTotal, method, grandTotal);
    transaction.transactionType = QStringLiteral("Returns");
    transaction.returnedInvoiceId = QStringLiteral("INV-1");
    return transaction;
}

POSPaymentEntry entry(const QString &shiftId, const QString &mode, const QString &method, double amount)
{
    return POSPaymentEntry{shiftId, POSSessionFixture::kUser, QStringLiteral("CUST-1"), QStringLiteral("EGP"), mode, method, amount,
                           QStringLiteral("2026-12-14T10:00:00.000Z")};
}

class POSCloseShiftControllerTest : public ShiftTest
{
protected:
    // A shift the service opened, stored with its opening amounts.
    QString openShift(double cash, double card)
    {
        POSOpenShift shift;
        shift.profile.id = POSSessionFixture::kProfile;
        shift.profile.title = QStringLiteral("Main Till");
        shift.profile.currency = LocalizedObject(QStringLiteral("EGP"), QStringLiteral("Egyptian Pound"));
        shift.profile.shiftAmounts = {std::make_shared<POSShiftAmount>(kCash.id, kCash.title, 0, cash),
                                      std::make_shared<POSShiftAmount>(kCard.id, kCard.title, 0, card)};
        const POSClient client(makeLogger(QStringLiteral("test")), model);
        const auto opened = await(client.openShift(POSOpenShiftInputModel::fromDomainModel(shift.profile, QDateTime::currentDateTime())));
        EXPECT_TRUE(opened.isSuccess);
        shift.openShiftId = opened.data->openShiftId;
        auto repository = await(manager->databaseController().getPOSShiftRepository());
        await(repository->createShift(POSSessionFixture::kUser, shift));
        return shift.openShiftId;
    }

    QString store(POSTransaction transaction, bool synced)
    {
        auto repository = await(manager->databaseController().getPOSTransactionRepository());
        EXPECT_TRUE(await(repository->createTransaction(transaction)));
        if (synced)
            await(repository->setTransactionAsSynced(*transaction.posTransactionId, QDateTime::currentDateTime()));
        return *transaction.posTransactionId;
    }

    void store(const POSPaymentEntry &paymentEntry)
    {
        auto repository = await(manager->databaseController().getPOSTransactionRepository());
        EXPECT_TRUE(await(repository->addPaymentEntry(paymentEntry)));
    }

    std::unique_ptr<POSCloseShiftController> makeController()
    {
        auto controller = std::make_unique<POSCloseShiftController>(
            services(), manager.get(), &online,
            [this](QString question, QString, QString, const QObject *) -> QCoro::Task<bool> {
                questions << question;
                co_return closeAnyway;
            },
            [this](QString text) -> QCoro::Task<> {
                warnings << text;
                co_return;
            });
        await(controller->initialize());
        return controller;
    }

    static POSShiftAmount &amount(const POSCloseShiftController &controller, int index)
    {
        return *qobject_cast<POSShiftAmount *>(controller.amounts().at(index));
    }

    QJsonObject closingRequest() const
    {
        for (const ShiftLedger::Shift &shift : shifts.shifts()) {
            if (shift.closing)
                return *shift.closing;
        }
        return {};
    }

    // The cashier's payment entry of `amount` received in cash into the shift.
    static POSSubmitPaymentEntryInputModel entryInput(const QString &shiftId, const QString &localId, double amount)
    {
        POSSubmitPaymentEntryInputModel input;
        input.posProfileId = POSSessionFixture::kProfile;
        input.modeOfPayment = kCash.id.value();
        input.customerId = QStringLiteral("CUST-1");
        input.totalAmount = amount;
        input.referenceDate = QStringLiteral("2026-12-14T10:00:00.000");
        input.openShiftId = shiftId;
        input.localId = localId;
        return input;
    }

    POSRecordSender::EntryAnswer payIn(const QString &shiftId, const QString &localId, double amount)
    {
        return await(manager->sender()->submitPaymentEntry(entryInput(shiftId, localId, amount),
                                                           entry(shiftId, QStringLiteral("Receive"), QStringLiteral("Cash"), amount)));
    }

    // Whether a sale goes into the shift; one that does is sent, so that no close asks about it.
    POSShiftGate saleGoesIn(const QString &shiftId)
    {
        POSTransaction next = sale(shiftId, 10, kCash, 10);
        const POSRecordSender::StoredTransaction stored = await(manager->sender()->storeTransaction(next));
        if (stored.saved)
            await(await(manager->databaseController().getPOSTransactionRepository())
                      ->setTransactionAsSynced(*next.posTransactionId, QDateTime::currentDateTime()));
        return stored.gate;
    }

    // From here on, every shift request's answer is cut on its way back to the till.
    void cutShiftAnswers()
    {
        FakeService::Fault cut;
        cut.dropConnection = true;
        service.fault(QStringLiteral("POST"), QStringLiteral("/api/pos/shifts/*"), cut);
    }

    // After a close whose answer was cut, the next is refused and the cashier keeps the shift open.
    void keepOpenAfterALostClose()
    {
        ASSERT_TRUE(await(manager->ensureSessionOpened()).isRight());
        cutShiftAnswers();
        EXPECT_FALSE(await(makeController()->closeShift()));
        service.clearFaults();
        const bool answer = std::exchange(closeAnyway, false);
        EXPECT_FALSE(await(makeController()->closeShift()));
        closeAnyway = answer;
        ASSERT_EQ(questions.size(), 1);
        questions.clear();
    }

    // The shift's sales, returns and entries the till stored.
    qsizetype storedRecords(const QString &shiftId)
    {
        auto repository = await(manager->databaseController().getPOSTransactionRepository());
        return await(repository->getShiftTransactions(shiftId)).size() + await(repository->getShiftPaymentEntries(shiftId)).size();
    }

    FakeOnlineFlag online;
    bool closeAnyway = true;
    QStringList questions;
    QStringList warnings;
};

TEST_F(POSCloseShiftControllerTest, TheExpectedAmountsCountEveryStoredSaleAndEntryOfTheShift)
{
    const QString shiftId = openShift(100, 50);
    store(sale(shiftId, 80, kCash, 100, 20), true);   // change given: only the total stays in the till
    store(sale(shiftId, 60, kCard, 60), false);       // not sent yet: the money is in the till all the same
    store(refund(shiftId, 30, kCard), true);          // paid back by card
    store(sale(QStringLiteral("OTHER"), 500, kCash, 500), true);
    store(entry(shiftId, QStringLiteral("Receive"), QStringLiteral("Cash"), 40));
    store(entry(shiftId, QStringLiteral("Pay"), QStringLiteral("Card"), 10));
    store(entry(QStringLiteral("OTHER"), QStringLiteral("Receive"), QStringLiteral("Cash"), 999));
    // The screen starts sending at once: the unsent sale stays unsent only while the till is offline.
    online.set(false);

    const auto controller = makeController();

    ASSERT_EQ(controller->state()->stateName(), QStringLiteral("POSCloseShiftInitializedState"));
    ASSERT_EQ(controller->amounts().size(), 2);
    EXPECT_DOUBLE_EQ(amount(*controller, 0).expectedClosingAmount(), 100 + 80 + 40);
    EXPECT_DOUBLE_EQ(amount(*controller, 1).expectedClosingAmount(), 50 + 60 - 30 - 10);
    EXPECT_DOUBLE_EQ(amount(*controller, 0).openingAmount(), 100);
    EXPECT_EQ(amount(*controller, 0).closingAmount(), 0);
    EXPECT_EQ(controller->expectedGrandTotalText(), QStringLiteral("290.00 Egyptian Pound"));
    EXPECT_EQ(controller->totalSoldItemsText(), QStringLiteral("2"));
    EXPECT_EQ(controller->unsentNote(), QStringLiteral("The expected amounts, the total sold items and the sales count sent on "
                                                       "closing include 1 sale the service has not received yet."));

    QSignalSpy totals(controller.get(), &POSCloseShiftController::totalsChanged);
    amount(*controller, 0).setClosingAmount(215);
    amount(*controller, 1).setClosingAmount(-5);
    EXPECT_EQ(totals.count(), 2);
    EXPECT_EQ(controller->grandTotalText(), QStringLiteral("210.00 Egyptian Pound"));
    EXPECT_DOUBLE_EQ(amount(*controller, 0).closingDifference(), 5);
    // The difference says which way it goes; the amount in it keeps its own reading order. What
    // rounds to nothing either way is neither short nor over.
    const std::pair<double, QString> differences[] = {
        {5, QStringLiteral("\u20685.00 Egyptian Pound\u2069 short")},
        {-2.5, QStringLiteral("\u20682.50 Egyptian Pound\u2069 over")},
        {0.001, QStringLiteral("0.00 Egyptian Pound")},
        {-0.001, QStringLiteral("0.00 Egyptian Pound")},
    };
    for (const auto &[difference, text] : differences)
        EXPECT_EQ(controller->differenceText(difference), text) << difference;
    amount(*controller, 0).setClosingAmount(0);
    amount(*controller, 1).setClosingAmount(-0.004);
    EXPECT_EQ(controller->grandTotalText(), QStringLiteral("0.00 Egyptian Pound"));
}

// The screen stays open while the store's sync works: its note says what is still unsent now.
TEST_F(POSCloseShiftControllerTest, TheUnsentNoteFollowsWhatTheSyncDeliversWhileTheScreenIsOpen)
{
    ManualClock clock;
    online.set(false);
    manager->ensureSync({.client = std::make_shared<const POSClient>(makeLogger(QStringLiteral("test")), model), .onlineSource = &online,
                         .policy = services().errorPolicy(), .delay = clock.delay()});
    const QString shiftId = openShift(100, 0);
    const QString queued = store(sale(shiftId, 60, kCash, 60), false);
    sales.setFaults([] { return SyncLedger::Fault::ServerError; });
    const auto controller = makeController();
    const QString includesOne = QStringLiteral("The expected amounts, the total sold items and the sales count sent on "
                                               "closing include 1 sale the service has not received yet.");
    EXPECT_EQ(controller->unsentNote(), includesOne);

    // Refused by the service: still unsent, and now failing.
    online.set(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->unsentNote() == QStringLiteral("1 sale keeps failing at the service. ") + includesOne; },
                                TestTime::limit(10000)))
        << controller->unsentNote().toStdString();

    // Accepted at the next try of failed sales: the note goes.
    sales.setFaults([] { return SyncLedger::Fault::None; });
    clock.advance(std::chrono::minutes(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->unsentNote().isEmpty(); }, TestTime::limit(10000)))
        << controller->unsentNote().toStdString();
    EXPECT_EQ(sales.recorded().count(queued), 1u);
}

// The previous version left a file of unsent payment entries that cannot be read: the closing
// screen says that entries may be unsent, and where their file was kept.
TEST_F(POSCloseShiftControllerTest, AnUnreadableFileOfUnsentEntriesIsSaidAtClosing)
{
    openShift(100, 0);
    QFile damaged(manager->previousEntriesFile());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"entries\": [");
    damaged.close();
    online.set(false);
    const auto controller = makeController();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !controller->unsentNote().isEmpty(); }, TestTime::limit(10000)));
    const QFileInfo file(manager->previousEntriesFile());
    const QStringList kept = file.dir().entryList({file.fileName() + QStringLiteral(".unreadable-*")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(controller->unsentNote(),
              POSTexts::text(QStringLiteral("payment_entries_may_be_unsent"), {StringExtensions::isolated(kept.first())}));
}

// The previous version's file of unsent entries, cut inside its second entry, still moves its
// first into the store: the close sends it and counts it as any entry of the shift, in the drawer
// once when taken and not at all when refused. Only the cut entry is kept aside, and said.
TEST_F(POSCloseShiftControllerTest, AFileOfUnsentEntriesCutInsideAnEntryStillMovesTheEntriesBeforeIt)
{
    struct Case
    {
        const char *name;
        bool refused;
        double expected;
        std::size_t held;
    };
    const Case cases[] = {{"taken", false, 100 + 67, 1}, {"refused", true, 100, 0}};
    PaymentEntryLedger entries;
    entries.install(service);
    int tills = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        manager = std::make_unique<POSSessionManager>(QStringLiteral("acme"), POSSessionFixture::kUser, nullptr,
                                                      folder.filePath(QStringLiteral("till-%1").arg(++tills)));
        const QString shiftId = openShift(100, 0);
        const QString firstId = QStringLiteral("MOVED-%1").arg(tills);
        const POSPaymentEntry firstRow = entry(shiftId, QStringLiteral("Receive"), QStringLiteral("Cash"), 67);
        auto repository = await(manager->databaseController().getPOSTransactionRepository());
        const std::optional<qint64> storedId = await(repository->addPaymentEntry(firstRow));
        ASSERT_TRUE(storedId);
        // Cut inside its second entry.
        const QByteArray first = QJsonDocument(keptPaymentEntry(entryInput(shiftId, firstId, 67), firstRow, storedId)).toJson();
        const QByteArray second = QJsonDocument(keptPaymentEntry(entryInput(shiftId, QStringLiteral("CUT-%1").arg(tills), 33),
                                                                 entry(shiftId, QStringLiteral("Receive"), QStringLiteral("Cash"), 33)))
                                      .toJson();
        const QByteArray cut = second.left(second.size() / 2);
        QFile file(manager->previousEntriesFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"entries\": [" + first + ",\n" + cut);
        file.close();
        if (c.refused)
            entries.refuseWith(QStringLiteral("The invoice is paid already"));

        const auto controller = makeController();
        amount(*controller, 0).setClosingAmount(c.expected);
        ASSERT_TRUE(await(controller->closeShift()));
        EXPECT_DOUBLE_EQ(amount(*controller, 0).expectedClosingAmount(), c.expected);
        EXPECT_EQ(entries.recorded().count(firstId), c.held);
        EXPECT_EQ(entries.arrivalsOf(firstId), 1) << "moved in and sent";
        const QFileInfo previous(manager->previousEntriesFile());
        const QStringList aside = previous.dir().entryList({previous.fileName() + QStringLiteral(".unreadable-*")});
        ASSERT_EQ(aside.size(), 1);
        QFile keptAside(previous.dir().filePath(aside.first()));
        ASSERT_TRUE(keptAside.open(QIODevice::ReadOnly));
        const QByteArray keptText = keptAside.readAll();
        EXPECT_TRUE(keptText.contains(cut)) << "the cut entry as it stood";
        EXPECT_FALSE(keptText.contains(firstId.toUtf8())) << "nothing of the entry moved in";
        EXPECT_TRUE(controller->unsentNote().contains(aside.first()));
    }
}

// A return the service refused outright was never paid out: the drawer expects it neither in cash
// nor among what is still to be sent. One whose answer was lost may be at the service and counts.
TEST_F(POSCloseShiftControllerTest, AReturnTheServiceRefusedIsNoRefundWhileOneWhoseAnswerWasLostCounts)
{
    const QString shiftId = openShift(500, 0);
    online.set(false);
    store(sale(shiftId, 43.75, kCash, 43.75), true);
    POSTransaction refusedReturn = refund(shiftId, 10.94, kCash);
    refusedReturn.forceOnline = true;
    const QString refused = store(refusedReturn, false);
    auto repository = await(manager->databaseController().getPOSTransactionRepository());
    await(repository->setTransactionAsFailed(refused, QDateTime::currentDateTime()));

    auto controller = makeController();
    EXPECT_NEAR(amount(*controller, 0).expectedClosingAmount(), 543.75, 1e-9);
    EXPECT_TRUE(controller->unsentNote().isEmpty()) << controller->unsentNote().toStdString();

    POSTransaction lostReturn = refund(shiftId, 10.94, kCash);
    lostReturn.forceOnline = true;
    store(lostReturn, false);
    controller = makeController();
    EXPECT_NEAR(amount(*controller, 0).expectedClosingAmount(), 532.81, 1e-9);
    EXPECT_EQ(controller->unsentNote(), QStringLiteral("The expected amounts, the total sold items and the sales count sent on "
                                                       "closing include 1 sale the service has not received yet."));
}

TEST_F(POSCloseShiftControllerTest, ClosingSendsTheQueuedSalesThenClosesAtTheServiceAndInTheStore)
{
    const QString shiftId = openShift(100, 0);
    const QString queued = store(sale(shiftId, 60, kCash, 60), false);
    await(manager->ensureSessionOpened());
    const auto controller = makeController();
    amount(*controller, 0).setClosingAmount(160);
    amount(*controller, 1).setClosingAmount(-2.5);
    QSignalSpy finished(controller.get(), &POSCloseShiftController::finished);

    ASSERT_TRUE(await(controller->closeShift()));

    EXPECT_EQ(sales.recorded().count(queued), 1u);
    EXPECT_TRUE(questions.isEmpty());
    const QJsonObject request = closingRequest();
    EXPECT_EQ(request[QStringLiteral("transactionsCount")].toInt(), 1);
    EXPECT_EQ(request[QStringLiteral("closingAmounts")],
              (QJsonArray{QJsonObject{{QStringLiteral("paymentMethod"), QStringLiteral("Cash")}, {QStringLiteral("amount"), 160}},
                          QJsonObject{{QStringLiteral("paymentMethod"), QStringLiteral("Card")}, {QStringLiteral("amount"), -2.5}}}));
    EXPECT_FALSE(storedShift());
    EXPECT_EQ(manager->session(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shiftEvents.empty(); }, TestTime::limit(1000)));
    EXPECT_EQ(shiftEvents, std::vector<bool>{false});
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(finished.wait(TestTime::limit(2000)));
    EXPECT_TRUE(warnings.isEmpty());
    // The cashier is told what was closed.
    EXPECT_EQ(presenter.toasts, QStringList{QStringLiteral("The shift is closed. Sales: 1. Counted \u2068157.50 Egyptian Pound\u2069 against \u2068160.00 Egyptian Pound\u2069 expected.")});
}

// Drawn right to left, the Arabic summary of a shift counted below zero keeps each minus before
// the digits of its amount, and ends with its full stop where a right-to-left line ends: left of
// the last amount.
TEST_F(POSCloseShiftControllerTest, TheArabicSummaryKeepsEachMinusBeforeItsAmount)
{
    openShift(100, 0);
    await(manager->ensureSessionOpened());
    const auto controller = makeController();
    amount(*controller, 0).setClosingAmount(-30);
    amount(*controller, 1).setClosingAmount(-12.5);
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("ar"));
    const bool closed = await(controller->closeShift());
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    ASSERT_TRUE(closed);
    ASSERT_EQ(presenter.toasts.size(), 1);
    const QString summary = presenter.toasts.front();
    ASSERT_EQ(summary.count(u'-'), 1) << summary.toStdString();

    QFont arabic(QStringLiteral("Noto Sans Arabic"));
    arabic.setPixelSize(16);
    for (const int width : {1000, 300, 200}) {
        QTextLayout layout(summary, arabic);
        QTextOption wrapping;
        wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        const auto glyphX = [&layout](qsizetype at) { return TextFit::glyphX(layout, at); };
        const qsizetype minus = summary.indexOf(u'-');
        EXPECT_LT(glyphX(minus), glyphX(minus + 1)) << "at " << width << ": " << summary.toStdString();
        const qsizetype stop = summary.size() - 1;
        ASSERT_EQ(summary.at(stop), u'.');
        const QTextLine lastLine = layout.lineForTextPosition(int(stop));
        for (int at = lastLine.textStart(); at < stop; ++at) {
            if (!layout.glyphRuns(at, 1).isEmpty()) {
                EXPECT_LT(glyphX(stop), glyphX(at)) << "at " << width << ", beside " << summary.mid(at, 1).toStdString();
            }
        }
    }
}

TEST_F(POSCloseShiftControllerTest, TheServicesWarningIsShownAndStillClosesTheShiftForHome)
{
    openShift(0, 0);
    shifts.warnOnClose(QStringLiteral("The cash count is short"));
    const auto controller = makeController();
    QSignalSpy finished(controller.get(), &POSCloseShiftController::finished);

    ASSERT_TRUE(await(controller->closeShift()));

    EXPECT_TRUE(finished.count() == 1 || finished.wait(TestTime::limit(500)));
    EXPECT_EQ(warnings, QStringList{QStringLiteral("The cash count is short")});
    EXPECT_FALSE(storedShift());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shiftEvents.empty(); }, TestTime::limit(1000)));
    EXPECT_EQ(shiftEvents, std::vector<bool>{false});
}

TEST_F(POSCloseShiftControllerTest, ARefusedCloseOrAMissingShiftLeavesEverythingOpen)
{
    {
        SCOPED_TRACE("no open shift");
        const auto controller = makeController();
        EXPECT_EQ(controller->state()->stateName(), QStringLiteral("POSCloseShiftInitialState"));
        EXPECT_EQ(controller->error(), QStringLiteral("There is no open shift"));
        EXPECT_FALSE(await(controller->closeShift()));
    }
    // A shift the service does not know of.
    POSOpenShift unknown = POSSessionFixture::openShift();
    unknown.openShiftId = QStringLiteral("SHIFT-9");
    unknown.profile.shiftAmounts = {std::make_shared<POSShiftAmount>(kCash.id, kCash.title)};
    await(await(manager->databaseController().getPOSShiftRepository())->createShift(POSSessionFixture::kUser, unknown));
    const auto controller = makeController();

    EXPECT_FALSE(await(controller->closeShift()));

    EXPECT_EQ(presenter.toasts, QStringList{QStringLiteral("No such shift")});
    EXPECT_TRUE(questions.isEmpty()) << "only a close whose answer was lost makes a refusal a question";
    EXPECT_TRUE(storedShift());
    QTest::qWait(10);
    EXPECT_TRUE(shiftEvents.empty());
}

// The service closed the shift but its answer was cut: the next close is refused as already
// closed. The cashier, shown why, decides whether this till closes the shift too.
TEST_F(POSCloseShiftControllerTest, ARefusalAfterALostCloseAsksWhetherThisTillClosesTheShift)
{
    openShift(100, 0);
    POSSessionFixture::storeProfile(*manager);
    const POSSessionPtr session = await(manager->ensureSessionOpened()).value();
    const auto controller = makeController();
    cutShiftAnswers();
    EXPECT_FALSE(await(controller->closeShift()));
    EXPECT_EQ(controller->message(), AppLocalizations::text(QStringLiteral("close_shift_answer_lost")));
    ASSERT_TRUE(shifts.shifts().front().closing.has_value()) << "the service closed it before the answer was cut";
    service.clearFaults();

    // Kept open: nothing changes on the till, and the screen says why it is still open.
    closeAnyway = false;
    EXPECT_FALSE(await(controller->closeShift()));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], QStringLiteral("The service refused to close the shift: \u201c\u2068The shift is already closed\u2069\u201d. An earlier close of "
                                           "this shift got no answer, so the service may have closed it then. Close the shift on this till?"));
    EXPECT_EQ(controller->message(),
              QStringLiteral("The service refused to close the shift: \u201c\u2068The shift is already closed\u2069\u201d. The shift stays open on this till."));
    EXPECT_TRUE(storedShift());
    EXPECT_EQ(manager->session(), session);
    EXPECT_FALSE(session->isShiftClosed());

    // Closed on this till as a close the service took: the store, the announcement, the session.
    closeAnyway = true;
    QSignalSpy finished(controller.get(), &POSCloseShiftController::finished);
    EXPECT_TRUE(await(controller->closeShift()));
    EXPECT_EQ(questions.size(), 2);
    EXPECT_FALSE(storedShift());
    EXPECT_EQ(manager->session(), nullptr);
    EXPECT_TRUE(session->isShiftClosed());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shiftEvents.empty(); }, TestTime::limit(1000)));
    EXPECT_EQ(shiftEvents, std::vector<bool>{false});
    EXPECT_TRUE(finished.wait(TestTime::limit(2000)));
    EXPECT_EQ(service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/pos/shifts/") + shifts.shifts().front().id + QStringLiteral("/close")).size(), 3u);
}

// The till restarts between a close whose answer was lost and the next one: it still asks.
TEST_F(POSCloseShiftControllerTest, ALostCloseIsStillSettledByTheCashierAfterARestart)
{
    openShift(100, 0);
    POSSessionFixture::storeProfile(*manager);
    ASSERT_TRUE(await(manager->ensureSessionOpened()).isRight());
    cutShiftAnswers();
    EXPECT_FALSE(await(makeController()->closeShift()));
    service.clearFaults();

    manager.reset();
    manager = std::make_unique<POSSessionManager>(QStringLiteral("acme"), POSSessionFixture::kUser, nullptr, folder.path());
    ASSERT_TRUE(await(manager->ensureSessionOpened()).isRight());
    const auto controller = makeController();
    EXPECT_TRUE(await(controller->closeShift()));

    EXPECT_EQ(questions.size(), 1);
    EXPECT_FALSE(storedShift());
    EXPECT_EQ(manager->session(), nullptr);
}

// The close sends what is queued first. A force-online sale and a payment entry the service
// refuses then are taken back: the close counts, shows, sends and tells what the service holds.
TEST_F(POSCloseShiftControllerTest, TheCloseCountsWhatTheServiceHoldsAfterItsOwnFlush)
{
    // Offline while the screen opens, so that it counts everything stored.
    online.set(false);
    ManualClock clock;
    const auto client = std::make_shared<const POSClient>(makeLogger(QStringLiteral("test")), model);
    manager->ensureSync({.client = client, .onlineSource = &online, .policy = services().errorPolicy(), .delay = clock.delay()});
    PaymentEntryLedger entries;
    entries.install(service);
    // The entry's first answer is lost before the service recorded it; afterwards the service refuses it.
    const FakeService::Handler ledger = service.handler(QStringLiteral("POST"), QStringLiteral("/api/pos/payment-entries"));
    auto lost = std::make_shared<std::atomic<int>>(1);
    service.handle(QStringLiteral("POST"), QStringLiteral("/api/pos/payment-entries"), [ledger, lost](const FakeService::Request &request) {
        if (lost->fetch_sub(1) > 0)
            return FakeService::Response{503, R"({"data":null,"errorMessage":"Service unavailable"})"};
        return ledger(request);
    });

    const QString shiftId = openShift(100, 0);
    const QString queued = store(sale(shiftId, 40, kCash, 40), false);
    POSTransaction forced = sale(shiftId, 60, kCash, 60);
    forced.forceOnline = true;
    const QString refused = store(forced, false);
    sales.refuse({refused});
    POSSubmitPaymentEntryInputModel input;
    input.posProfileId = POSSessionFixture::kProfile;
    input.modeOfPayment = kCash.id.value();
    input.customerId = QStringLiteral("CUST-1");
    input.totalAmount = 25;
    input.referenceDate = QStringLiteral("2026-12-14T10:00:00.000");
    input.openShiftId = shiftId;
    input.localId = QStringLiteral("ENTRY-1");
    const POSRecordSender::EntryAnswer sent =
        await(manager->sender()->submitPaymentEntry(input, entry(shiftId, QStringLiteral("Receive"), QStringLiteral("Cash"), 25)));
    ASSERT_TRUE(sent.sent.isUnknown());
    entries.refuseWith(QStringLiteral("The invoice is paid already"));

    const auto controller = makeController();
    EXPECT_DOUBLE_EQ(amount(*controller, 0).expectedClosingAmount(), 100 + 40 + 60 + 25);
    // The cashier counts what is in the drawer.
    amount(*controller, 0).setClosingAmount(140);
    online.set(true);
    ASSERT_TRUE(await(controller->closeShift()));

    EXPECT_EQ(sales.recorded().count(queued), 1u);
    EXPECT_EQ(sales.recorded().count(refused), 0u);
    EXPECT_TRUE(entries.recorded().empty());
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_DOUBLE_EQ(amount(*controller, 0).expectedClosingAmount(), 140);
    EXPECT_EQ(controller->expectedGrandTotalText(), QStringLiteral("140.00 Egyptian Pound"));
    EXPECT_EQ(controller->totalSoldItemsText(), QString::number(totalSoldItems({sale(shiftId, 40, kCash, 40)}), 'f', 0));
    // What the service holds for the shift: its opening cash and the one sale it took.
    std::size_t held = 0;
    double heldCash = 100;
    for (const auto &[localId, body] : sales.recorded()) {
        const QJsonObject record = QJsonDocument::fromJson(body).object();
        if (record.value(QStringLiteral("openShiftId")).toString() != shiftId)
            continue;
        ++held;
        for (const QJsonValue payment : record.value(QStringLiteral("payments")).toArray())
            heldCash += payment[QStringLiteral("paidAmount")].toDouble();
    }
    const QJsonObject request = closingRequest();
    EXPECT_EQ(request[QStringLiteral("transactionsCount")].toInt(), int(held));
    EXPECT_DOUBLE_EQ(request[QStringLiteral("closingAmounts")].toArray().at(0)[QStringLiteral("amount")].toDouble(), heldCash);
    EXPECT_EQ(presenter.toasts,
              QStringList{QStringLiteral("The shift is closed. Sales: 1. Counted \u2068140.00 Egyptian Pound\u2069 against \u2068140.00 Egyptian Pound\u2069 expected.")});
}

// Open a shift, sell nothing and close it; open another, sell offline, close it with the sale
// unsent while the service's sync fails, and see the sale reach the service once the service
// recovers, with no shift open.
TEST_F(POSCloseShiftControllerTest, ASaleQueuedAtCloseAnywayIsSentWithNoShiftOpen)
{
    // As at sign-in: the store's sender runs before any screen needs it.
    ManualClock clock;
    POSSyncTransactionController &sync = manager->ensureSync(
        {.client = std::make_shared<const POSClient>(makeLogger(QStringLiteral("test")), model), .onlineSource = &online,
         .policy = services().errorPolicy(), .delay = clock.delay()});
    const auto openShiftOnScreen = [this] {
        POSOpenShiftController opening(services(), manager.get(), [] { return std::optional<QString>(QStringLiteral("/opt/r")); },
                                       []() -> QCoro::Task<QString> { co_return QStringLiteral("DEVICE-1"); });
        await(opening.getProfiles());
        opening.profileSelector()->applyChoice({QVariantMap{{QStringLiteral("id"), POSSessionFixture::kProfile}}});
        EXPECT_TRUE(await(opening.openShift()));
    };
    openShiftOnScreen();
    {
        const auto closing = makeController();
        EXPECT_TRUE(await(closing->closeShift()));
        EXPECT_EQ(closingRequest()[QStringLiteral("transactionsCount")].toInt(), 0);
    }

    openShiftOnScreen();
    const POSSessionPtr session = await(manager->ensureSessionOpened()).value();
    EXPECT_EQ(session->openShift().openShiftId, shifts.shifts().back().id);
    POSTransaction offline = sale(session->openShift().openShiftId, 45, kCash, 50, 5);
    ASSERT_TRUE(await(await(manager->databaseController().getPOSTransactionRepository())->createTransaction(offline)));
    sales.setFaults([] { return SyncLedger::Fault::ServerError; });

    closeAnyway = false;
    auto closing = makeController();
    EXPECT_DOUBLE_EQ(amount(*closing, 0).expectedClosingAmount(), 45);
    EXPECT_FALSE(await(closing->closeShift()));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("1 sale keeps failing at the service. 1 sale of this shift")))
        << questions[0].toStdString();
    EXPECT_TRUE(storedShift());

    closeAnyway = true;
    EXPECT_TRUE(await(closing->closeShift()));
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(shifts.shifts().at(1).closing->value(QStringLiteral("transactionsCount")).toInt(), 1);
    EXPECT_FALSE(storedShift());
    EXPECT_TRUE(sales.recorded().empty());
    closing.reset();

    sales.setFaults(nullptr);
    clock.advance(POSSyncTransactionController::defaultFailedSyncInterval);
    await(sync.whenIdle());
    EXPECT_EQ(sales.recorded().count(*offline.posTransactionId), 1u);
    EXPECT_EQ(sales.resends(), 0);
    EXPECT_FALSE(storedShift()) << "no new shift was needed";
}


// The close begins in the same turn as a sale and an entry are recorded: what reached the store
// first is counted and closed with the shift, what came after is kept out and says why. While the
// close's answer is lost nothing goes in; a later refusal the cashier reads as the shift still open
// lets records in again.
TEST_F(POSCloseShiftControllerTest, NothingGoesIntoAShiftWhileItsCloseIsUnderWayOrItsAnswerIsLost)
{
    const QString shiftId = openShift(100, 0);
    POSSessionFixture::storeProfile(*manager);
    const POSSessionPtr session = await(manager->ensureSessionOpened()).value();
    auto controller = makeController();
    POSRecordSender &sender = *manager->sender();

    POSTransaction first = sale(shiftId, 10, kCash, 10);
    POSTransaction second = sale(shiftId, 20, kCash, 20);
    cutShiftAnswers();
    auto storingFirst = sender.storeTransaction(first);
    auto closing = controller->closeShift();
    auto storingSecond = sender.storeTransaction(second);
    auto paying = sender.submitPaymentEntry(entryInput(shiftId, QStringLiteral("ENTRY-1"), 30),
                                            entry(shiftId, QStringLiteral("Receive"), QStringLiteral("Cash"), 30));
    EXPECT_TRUE(await(std::move(storingFirst)).saved);
    const POSRecordSender::StoredTransaction kept = await(std::move(storingSecond));
    EXPECT_FALSE(kept.saved);
    EXPECT_EQ(kept.gate, POSShiftGate::Closing);
    const POSRecordSender::EntryAnswer keptEntry = await(std::move(paying));
    EXPECT_FALSE(keptEntry.recorded);
    EXPECT_EQ(keptEntry.gate, POSShiftGate::Closing);
    EXPECT_FALSE(await(std::move(closing)));
    ASSERT_TRUE(shifts.shifts().front().closing.has_value()) << "the service closed it before the answer was cut";
    EXPECT_EQ(closingRequest()[QStringLiteral("transactionsCount")].toInt(), 1);
    EXPECT_EQ(storedRecords(shiftId), 1);
    service.clearFaults();
    // Whether the first sale still went with the flush is not the point here.
    questions.clear();

    // The answer is lost: the shift may be closed at the service, and nothing goes into it.
    POSTransaction third = sale(shiftId, 30, kCash, 30);
    const POSRecordSender::StoredTransaction refused = await(sender.storeTransaction(third));
    EXPECT_FALSE(refused.saved);
    EXPECT_EQ(refused.gate, POSShiftGate::MayBeClosed);
    EXPECT_EQ(payIn(shiftId, QStringLiteral("ENTRY-2"), 30).gate, POSShiftGate::MayBeClosed);
    EXPECT_EQ(storedRecords(shiftId), 1);
    EXPECT_EQ(service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/pos/payment-entries")).size(), 0u);
    EXPECT_FALSE(session->isShiftClosed());

    // The service refuses the next close; the cashier reads the reason as the shift being open.
    closeAnyway = false;
    EXPECT_FALSE(await(controller->closeShift()));
    ASSERT_EQ(questions.size(), 1) << questions.join(QStringLiteral(" | ")).toStdString();
    POSTransaction fourth = sale(shiftId, 40, kCash, 40);
    EXPECT_TRUE(await(sender.storeTransaction(fourth)).saved);
    EXPECT_EQ(storedRecords(shiftId), 2);

    // The service did close it then: the next refusal asks again, and the till closes the shift.
    closeAnyway = true;
    EXPECT_TRUE(await(controller->closeShift()));
    EXPECT_EQ(questions.size(), 2);
    EXPECT_TRUE(session->isShiftClosed());
    POSTransaction fifth = sale(shiftId, 50, kCash, 50);
    EXPECT_EQ(await(sender.storeTransaction(fifth)).gate, POSShiftGate::Closed);
    EXPECT_EQ(payIn(shiftId, QStringLiteral("ENTRY-3"), 30).gate, POSShiftGate::Closed);
}

// A close that reached nobody leaves the shift open: its answer was heard.
TEST_F(POSCloseShiftControllerTest, ACloseThatCouldNotBeSentOrWasRefusedLeavesTheShiftTakingRecords)
{
    const QString shiftId = openShift(100, 0);
    POSSessionFixture::storeProfile(*manager);
    ASSERT_TRUE(await(manager->ensureSessionOpened()).isRight());
    const auto controller = makeController();
    const QString closes = QStringLiteral("/api/pos/shifts/*");
    const FakeService::Handler ledger = service.handler(QStringLiteral("POST"), closes);
    for (const bool reached : {false, true}) {
        SCOPED_TRACE(reached ? "refused" : "service down");
        if (reached) {
            service.handle(QStringLiteral("POST"), closes, [](const FakeService::Request &) {
                return FakeService::Response{422, R"({"data":null,"errorMessage":"The counted amounts are missing"})"};
            });
        } else {
            service.stop();
        }
        EXPECT_FALSE(await(controller->closeShift()));
        if (reached)
            service.handle(QStringLiteral("POST"), closes, ledger);
        else
            ASSERT_GT(service.start(service.port()), 0);
        EXPECT_FALSE(await(manager->sender()->closeAnswerWasLost(shiftId)));
        POSTransaction next = sale(shiftId, 10, kCash, 10);
        EXPECT_TRUE(await(manager->sender()->storeTransaction(next)).saved);
    }
    EXPECT_EQ(presenter.toasts, QStringList{QStringLiteral("The counted amounts are missing")});
    EXPECT_TRUE(questions.isEmpty());
}

// After a lost close the cashier kept the shift open. Closes that never reach the service (no
// connection, a 401) leave it as it was: records go in, and the lost close is still remembered, so
// the next refusal asks again.
TEST_F(POSCloseShiftControllerTest, AShiftKeptOpenStaysOpenThroughClosesThatNeverReachedTheService)
{
    const QString shiftId = openShift(100, 0);
    POSSessionFixture::storeProfile(*manager);
    keepOpenAfterALostClose();
    EXPECT_EQ(saleGoesIn(shiftId), POSShiftGate::Open);
    struct Unreached
    {
        const char *name;
        std::function<void()> cut;
        std::function<void()> mend;
    };
    const int port = service.port();
    const Unreached unreached[] = {
        {"no connection", [&] { service.stop(); }, [&] { ASSERT_GT(service.start(port), 0); }},
        {"a 401", [&] { service.revokeToken(kToken); },
         [&] {
             ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoggedIn(); }, TestTime::limit(5000)));
             service.acceptToken(kToken);
             AppModel::LoginDetails details;
             details.token = kToken;
             details.userId = POSSessionFixture::kUser;
             await(model.logIn(details));
         }},
    };
    for (const Unreached &c : unreached) {
        SCOPED_TRACE(c.name);
        c.cut();
        EXPECT_FALSE(await(makeController()->closeShift()));
        c.mend();
        EXPECT_EQ(saleGoesIn(shiftId), POSShiftGate::Open);
        EXPECT_TRUE(await(manager->sender()->closeAnswerWasLost(shiftId)));
    }
    EXPECT_TRUE(questions.isEmpty()) << "a close that never reached the service asks nothing";

    EXPECT_TRUE(await(makeController()->closeShift()));
    EXPECT_EQ(questions.size(), 1);
    EXPECT_FALSE(storedShift());
}

const char *const closingTillFolder = "VENDORA_CLOSING_TILL_FOLDER";
const char *const closingTillService = "VENDORA_CLOSING_TILL_SERVICE";
const char *const closingTillStop = "VENDORA_CLOSING_TILL_STOP";

// The till of the test below, in a process of its own: sends the close of the shift in the store it
// is given to the service it is given, and is killed while it waits for the answer, or kills itself
// at the write of the close's marks it is told.
TEST(POSClosingTillProcess, DISABLED_ClosesUntilStopped)
{
    ServiceConfiguration::useEnvironment({ApiEnvironment::Kind::Local, qEnvironmentVariable(closingTillService), FakeServiceTest::kFunctionsKey});
    AppModel model(std::make_shared<InMemoryCredentialStore>());
    AppModel::LoginDetails details;
    details.token = FakeServiceTest::kToken;
    details.userId = POSSessionFixture::kUser;
    await(model.logIn(details));
    FakePolicyPresenter presenter;
    POSSessionManager manager(QStringLiteral("acme"), POSSessionFixture::kUser, nullptr, qEnvironmentVariable(closingTillFolder));
    if (const QString stop = qEnvironmentVariable(closingTillStop); !stop.isEmpty()) {
        const auto database = await(manager.databaseController().database());
        await(database->run([stop](SqlConnection &connection) {
            CommitStop::install(connection, stop, {QStringLiteral("vendora_unanswered_closes"), QStringLiteral("vendora_closes_kept_open")});
        }));
    }
    POSRecordSender &sender = manager.ensureSender({.client = std::make_shared<const POSClient>(makeLogger(QStringLiteral("till")), model),
                                                    .policy = UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; })});
    const std::optional<POSOpenShift> shift =
        await(await(manager.databaseController().getPOSShiftRepository())->getOpenShift(POSSessionFixture::kUser));
    ASSERT_TRUE(shift.has_value());
    await(sender.closeShift(shift->openShiftId, POSCloseShiftInputModel::fromDomainModel(*shift, 0, QDateTime::currentDateTime())));
}

// The till stops in the middle of a close, its shift plainly open or kept open by the cashier after a
// lost close, and starts again. Where the close may have reached the service unheard (a stop while it
// is out, or before the till wrote down that it never got there) nothing goes into the shift; where
// it cannot have (a stop before it went, or after the till wrote down that it never got there) the
// shift is as it was. Either way the next close, refused as the service holds the shift closed,
// asks whether this till closes it.
TEST_F(POSCloseShiftControllerTest, ATillStoppedInTheMiddleOfACloseSettlesItAfterTheRestart)
{
    struct Case
    {
        const char *name;
        bool keptOpen;
        // The write the till stops at; none: it is stopped while the service holds the close's answer.
        const char *stop;
        bool serviceDown;
        POSShiftGate afterRestart;
    };
    const Case cases[] = {
        {"open, stopped while its close is out", false, "", false, POSShiftGate::MayBeClosed},
        {"kept open, stopped while its close is out", true, "", false, POSShiftGate::MayBeClosed},
        {"kept open, stopped before its close is written down", true, "before:1", false, POSShiftGate::Open},
        {"kept open, its close unreached, stopped before that is written down", true, "before:2", true, POSShiftGate::MayBeClosed},
        {"kept open, its close unreached, stopped once that is written down", true, "after:2", true, POSShiftGate::Open},
    };
    const QString closes = QStringLiteral("/api/pos/shifts/*");
    const FakeService::Handler ledger = service.handler(QStringLiteral("POST"), closes);
    const int port = service.port();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir till;
        manager = std::make_unique<POSSessionManager>(QStringLiteral("acme"), POSSessionFixture::kUser, nullptr, till.path());
        const QString shiftId = openShift(100, 0);
        POSSessionFixture::storeProfile(*manager);
        if (c.keptOpen)
            keepOpenAfterALostClose();
        const bool held = QByteArray(c.stop).isEmpty();
        HeldAnswers answers;
        if (held) {
            answers.install(service);
            answers.hold();
        }
        if (c.serviceDown)
            service.stop();
        const QTemporaryDir leftovers;
        QProcess process;
        QProcessEnvironment environment = childEnvironment(leftovers);
        environment.insert(QString::fromLatin1(closingTillFolder), till.path());
        environment.insert(QString::fromLatin1(closingTillService), service.baseUrl());
        environment.insert(QString::fromLatin1(closingTillStop), QString::fromLatin1(c.stop));
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                                QStringLiteral("--gtest_filter=POSClosingTillProcess.DISABLED_ClosesUntilStopped")});
        ASSERT_TRUE(process.waitForStarted(TestTime::limit(30000)));
        if (held) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return answers.isHoldingAnAnswer() || process.state() == QProcess::NotRunning; },
                                        TestTime::limit(30000)))
                << process.readAllStandardError().toStdString();
            ASSERT_TRUE(answers.isHoldingAnAnswer()) << process.readAllStandardOutput().toStdString();
            process.kill();
        }
        ASSERT_TRUE(process.waitForFinished(TestTime::limit(30000)));
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit) << "stopped, not ended";
        if (held) {
            answers.release();
            service.handle(QStringLiteral("POST"), closes, ledger);
        }
        if (c.serviceDown) {
            ASSERT_GT(service.start(port), 0);
        }
        const std::vector<ShiftLedger::Shift> served = shifts.shifts();
        const auto shift = std::ranges::find(served, shiftId, &ShiftLedger::Shift::id);
        ASSERT_NE(shift, served.end());
        ASSERT_TRUE(shift->closing.has_value());

        // The restarted till.
        manager = std::make_unique<POSSessionManager>(QStringLiteral("acme"), POSSessionFixture::kUser, nullptr, till.path());
        const POSSessionPtr session = await(manager->ensureSessionOpened()).value();
        const auto controller = makeController();
        EXPECT_EQ(saleGoesIn(shiftId), c.afterRestart);
        EXPECT_EQ(storedRecords(shiftId), c.afterRestart == POSShiftGate::Open ? 1 : 0);

        EXPECT_TRUE(await(controller->closeShift()));
        ASSERT_EQ(questions.size(), 1);
        EXPECT_TRUE(questions[0].startsWith(QStringLiteral("The service refused to close the shift"))) << questions[0].toStdString();
        EXPECT_FALSE(storedShift());
        EXPECT_TRUE(session->isShiftClosed());
        questions.clear();
        manager.reset();
    }
}

} // namespace
