#include "configuration/detached_task.h"
#include "draft_invoice_desk.h"
#include "http_transport.h"
#include "issued_invoices.h"
#include "pos_v3/invoices/pos_return_invoice_controller.h"
#include "pos_v3/models/pos_profile.h"
#include "sales_screen_fixture.h"
#include "string_extensions.h"
#include "sync_ledger.h"
#include "support/held_route.h"
#include "support/manual_clock.h"
#include "support/test_time.h"
#include "pos_v3/controllers/pos_texts.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// What a sale or return the service was sent came to: taken, refused outright, or unknown (its
// answer cut, late, or a 500 after the service had recorded it).
enum class Answer { Taken, Refused, Cut, TimeOut, ServerError };

struct SendCase
{
    const char *name;
    Answer answer;
    // The cashier leaves the screen while the service is asked.
    bool screenGoes;
};

const SendCase kSendCases[] = {
    {"taken", Answer::Taken, false},
    {"taken as the screen goes", Answer::Taken, true},
    {"refused", Answer::Refused, false},
    {"refused as the screen goes", Answer::Refused, true},
    {"answer cut", Answer::Cut, false},
    {"answer cut as the screen goes", Answer::Cut, true},
    {"time-out", Answer::TimeOut, false},
    {"time-out as the screen goes", Answer::TimeOut, true},
    {"500 after recording", Answer::ServerError, false},
    {"500 after recording as the screen goes", Answer::ServerError, true},
};

qint64 inCents(double amount)
{
    return std::llround(amount * 100);
}

// Runs a task and notes when it has ended; the note outlives a test that stopped waiting.
QCoro::Task<> whenDone(QCoro::Task<> task, std::shared_ptr<bool> done)
{
    co_await std::move(task);
    *done = true;
}

FakeService::Fault answered(std::chrono::milliseconds after, std::optional<int> status = std::nullopt, bool cut = false)
{
    FakeService::Fault fault;
    fault.status = status;
    fault.delay = after;
    fault.dropConnection = cut;
    return fault;
}

// A force-online till against a service that holds each sale and return once by its local id,
// whichever way it comes, and issues invoices for the sales it holds. Every case of a table gets a
// till of its own; what the service holds is told apart by local id.
class RecordSendsTest : public SalesScreenFixture
{
protected:
    void SetUp() override
    {
        SalesScreenFixture::SetUp();
        ledger.install(service);
        invoices.install(service);
        disarm();
    }

    void TearDown() override
    {
        HttpTransport::setTransferTimeout(m_transferTimeout);
        SalesScreenFixture::TearDown();
    }

    // Each case's till is a device of its own: local ids name the device, the second and the store's row.
    void newForceOnlineTill()
    {
        profile.deviceName = QStringLiteral("Till %1").arg(++m_tills);
        newTill();
        profile.forceOnlineMode = true;
        POSSessionFixture::storeProfile(*till->manager, profile);
        load();
    }

    // The next submit of a draft is answered as `answer`; `slow`, only after a while.
    void arm(Answer answer, bool slow)
    {
        const std::chrono::milliseconds wait = slow ? 600ms : 0ms;
        switch (answer) {
        case Answer::Taken:
            service.fault("POST", draftPath, answered(wait));
            break;
        case Answer::Refused:
            service.onJson("POST", draftPath, QJsonObject{{"data", QJsonValue()}, {"errorMessage", "Stock closed"}}, 400);
            ledger.holdSubmittedDrafts(service);
            service.fault("POST", draftPath, answered(wait));
            break;
        case Answer::Cut:
            service.fault("POST", draftPath, answered(wait, std::nullopt, true));
            break;
        case Answer::TimeOut:
            HttpTransport::setTransferTimeout(400ms);
            service.fault("POST", draftPath, answered(1500ms));
            break;
        case Answer::ServerError:
            service.fault("POST", draftPath, answered(wait, 500));
            break;
        }
    }

    // The service as it is on a good day.
    void disarm()
    {
        service.clearFaults();
        DraftInvoiceDesk::install(service);
        ledger.holdSubmittedDrafts(service);
        HttpTransport::setTransferTimeout(m_transferTimeout);
    }

    [[nodiscard]] QString lastSubmittedId() const
    {
        QString id;
        for (const auto &request : service.requestsTo("POST", draftPath)) {
            if (request.json().toObject().value("isSubmit").toBool())
                id = request.json().toObject().value("localId").toString();
        }
        return id;
    }

    // Runs `create` and, when the screen goes, leaves it once the service has the request.
    void send(QCoro::Task<> create, bool screenGoes, const std::function<void()> &leave)
    {
        if (!screenGoes) {
            await(std::move(create));
            return;
        }
        const size_t before = submissions();
        startDetached(std::move(create), makeLogger(QStringLiteral("test")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return submissions() > before; }, TestTime::limit(10000)));
        leave();
    }

    [[nodiscard]] std::optional<POSTransaction> stored(const QString &localId)
    {
        auto repository = await(till->manager->databaseController().getPOSTransactionRepository());
        for (const POSTransaction &record : await(repository->getShiftTransactions(QStringLiteral("SHIFT-1")))) {
            if (record.posTransactionId == localId)
                return record;
        }
        return std::nullopt;
    }

    [[nodiscard]] bool isSynced(const QString &localId)
    {
        return await(await(till->manager->databaseController().getPOSTransactionRepository())->isTransactionSynced(localId));
    }

    // What the till's books say of the shift: the cash the drawer should hold (100 at opening), the
    // records it counts and those not yet at the service.
    struct Books
    {
        qint64 cashInCents = 0;
        qsizetype records = 0;
        qint64 unsent = 0;
    };

    Books books()
    {
        auto repository = await(till->manager->databaseController().getPOSTransactionRepository());
        const QList<POSTransaction> records = await(repository->getShiftTransactions(QStringLiteral("SHIFT-1")));
        POSProfile drawer;
        drawer.id = POSSessionFixture::kProfile;
        drawer.title = QStringLiteral("Main till");
        drawer.shiftAmounts = {std::make_shared<POSShiftAmount>(QStringLiteral("Cash"), QStringLiteral("Cash"), 0, 100),
                               std::make_shared<POSShiftAmount>(QStringLiteral("Card"), QStringLiteral("Card"), 0, 0)};
        const POSProfile expected = drawer.calculateExpectedClosingAmounts(records, await(repository->getShiftPaymentEntries(QStringLiteral("SHIFT-1"))));
        return {inCents(expected.shiftAmounts.first()->expectedClosingAmount()), records.size(),
                await(repository->getUnsyncedShiftTransactionCount(QStringLiteral("SHIFT-1")))};
    }

    double stockOf(const QString &code)
    {
        const auto items = await(till->manager->databaseController().getPOSItemRepository());
        return await(items->tryGetById(code))->quantity;
    }

    // A sale of `quantity` PARA-500 paid in cash, taken by the service: the invoice a return is made against.
    QString sellAndTake(double quantity)
    {
        add(QStringLiteral("PARA-500"));
        cart().lines().first()->setEnteredQuantity(quantity);
        await(controller().validate());
        controller().startCheckout();
        payInCash();
        await(controller().createTransaction());
        const auto submitted = sale().stateAs<POSTransactionSubmittedState>();
        EXPECT_TRUE(submitted);
        soldInCents = submitted ? inCents(submitted->transaction.grandTotal) : 0;
        const QString invoice = sale().invoiceId.value_or(QString());
        await(controller().startNewTransaction());
        return invoice;
    }

    // The return screen of the whole invoice, priced and refunded in cash; none when it does not load.
    std::unique_ptr<POSReturnInvoiceController> returnScreen(const QString &invoice)
    {
        POSReturnInvoiceController::Services services{
            .appModel = &model,
            .presenter = &presenter,
            .policy = UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }),
            .onlineSource = &online,
            .deviceId = []() -> QCoro::Task<QString> { co_return QStringLiteral("DEVICE-1"); },
            .printService = std::make_shared<PrintService>(printer, [](QPrinter &) -> QCoro::Task<bool> { co_return true; }),
            .sender = till->manager->sender(),
        };
        auto giveBack = std::make_unique<POSReturnInvoiceController>(std::move(services), invoice, makeLogger("test"), till->session);
        await(giveBack->initialize());
        await(giveBack->validate());
        const auto loaded = giveBack->stateAs<POSReturnInvoiceLoadedState>();
        if (giveBack->stage() != QStringLiteral("loaded") || !giveBack->isValidated())
            return nullptr;
        loaded->paymentLines()->setAmount(0, inCents(std::abs(loaded->cart().grandTotal())) / 100.0);
        return giveBack;
    }

    // The sale on screen in checkout paid in cash, or the return screen of a sale of one item taken
    // before it; none when that return does not load.
    std::unique_ptr<POSReturnInvoiceController> readyToCreate(bool isReturn)
    {
        if (isReturn)
            return returnScreen(sellAndTake(1));
        add(QStringLiteral("PARA-500"));
        controller().startCheckout();
        payInCash();
        return nullptr;
    }

    SyncLedger ledger;
    IssuedInvoices invoices{ledger};
    qint64 soldInCents = 0;
    const std::chrono::milliseconds m_transferTimeout = HttpTransport::transferTimeout();
    int m_tills = 0;
};

} // namespace

// Whatever became of the screen, a sale's answer means one thing: taken, it is sent and counted;
// refused, it is no sale (out of the books, its stock back); unknown, it counts and goes again under
// the same local id until the service has it once.
TEST_F(RecordSendsTest, ASalesAnswerMeansTheSameWhetherItsScreenStaysOrGoes)
{
    for (const SendCase &c : kSendCases) {
        SCOPED_TRACE(c.name);
        newForceOnlineTill();
        add(QStringLiteral("PARA-500"));
        controller().startCheckout();
        payInCash();
        const qint64 total = inCents(cart().grandTotal());
        arm(c.answer, c.screenGoes);
        send(controller().createTransaction(), c.screenGoes, [this] {
            // The back arrow with its question answered yes, as the cashier leaves.
            till->session->resetCurrentTransaction();
            screen.reset();
        });
        const QString id = lastSubmittedId();
        ASSERT_FALSE(id.isEmpty());
        HttpTransport::setTransferTimeout(m_transferTimeout);
        const bool made = c.answer != Answer::Refused;
        const bool unknown = made && c.answer != Answer::Taken;

        if (c.screenGoes) {
            // Whatever the answer, the sender writes it down; an unknown sale then goes with the sync.
            ASSERT_TRUE(QTest::qWaitFor([&] { return made ? isSynced(id) : !stored(id); }, TestTime::limit(20000)));
        } else if (unknown) {
            // The screen says so and keeps the sale for its Submit; the books count it meanwhile.
            ASSERT_TRUE(sale().stateAs<POSTransactionCreatedState>());
            EXPECT_EQ(sale().sendNotice(), POSTexts::text(QStringLiteral("sale_answer_lost")));
            EXPECT_TRUE(stored(id));
            EXPECT_EQ(books().unsent, 1);
            await(controller().syncController().sendQueuedNow());
            EXPECT_FALSE(isSynced(id)) << "its screen sends it";
            disarm();
            await(controller().startNewTransaction());
            ASSERT_TRUE(QTest::qWaitFor([&] { return isSynced(id); }, TestTime::limit(20000)));
        } else if (!made) {
            EXPECT_TRUE(sale().stateAs<POSTransactionCheckoutState>()) << "editable again";
            EXPECT_EQ(sale().sendNotice(), POSTexts::text(QStringLiteral("sale_refused"), {StringExtensions::isolated(QStringLiteral("Stock closed"))}));
        }
        disarm();

        const Books after = books();
        EXPECT_EQ(after.cashInCents, 10000 + (made ? total : 0));
        EXPECT_EQ(after.records, made ? 1 : 0);
        EXPECT_EQ(after.unsent, 0);
        EXPECT_EQ(stockOf(QStringLiteral("PARA-500")), made ? 99 : 100);
        EXPECT_EQ(ledger.recorded().count(id), made ? 1u : 0u) << "the service holds it once, or not at all";
        EXPECT_EQ(ledger.conflicts(), 0);
    }
}

// The same for a return against the invoice of a sale made on that till: refused, nothing was
// refunded and the goods are not back; unknown, the refund counts and the return is held once.
TEST_F(RecordSendsTest, AReturnsAnswerMeansTheSameWhetherItsScreenStaysOrGoes)
{
    for (const SendCase &c : kSendCases) {
        SCOPED_TRACE(c.name);
        newForceOnlineTill();
        const QString invoice = sellAndTake(2);
        ASSERT_FALSE(invoice.isEmpty());
        std::unique_ptr<POSReturnInvoiceController> giveBack = returnScreen(invoice);
        ASSERT_TRUE(giveBack);
        const qint64 refund = inCents(std::abs(giveBack->stateAs<POSReturnInvoiceLoadedState>()->cart().grandTotal()));
        const size_t heldBefore = ledger.recorded().size();
        arm(c.answer, c.screenGoes);
        send(giveBack->createTransaction(), c.screenGoes, [&giveBack] { giveBack.reset(); });
        const QString id = lastSubmittedId();
        HttpTransport::setTransferTimeout(m_transferTimeout);
        const bool made = c.answer != Answer::Refused;
        const bool unknown = made && c.answer != Answer::Taken;

        if (c.screenGoes) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return made ? isSynced(id) : !stored(id); }, TestTime::limit(20000)));
        } else if (unknown) {
            ASSERT_EQ(giveBack->stage(), "created");
            EXPECT_EQ(giveBack->sendNotice(), POSTexts::text(QStringLiteral("return_answer_lost")));
            EXPECT_EQ(books().unsent, 1);
            disarm();
            await(giveBack->submitAndComplete());
            EXPECT_EQ(giveBack->stage(), "submitted");
        } else if (!made) {
            EXPECT_EQ(giveBack->stage(), "loaded");
            EXPECT_FALSE(giveBack->sendNotice().isEmpty());
        }
        disarm();

        const Books after = books();
        EXPECT_EQ(after.cashInCents, 10000 + soldInCents - (made ? refund : 0));
        EXPECT_EQ(after.records, made ? 2 : 1);
        EXPECT_EQ(after.unsent, 0);
        EXPECT_EQ(stockOf(QStringLiteral("PARA-500")), made ? 100 : 98);
        EXPECT_EQ(ledger.recorded().count(id), made ? 1u : 0u);
        EXPECT_EQ(ledger.recorded().size(), heldBefore + (made ? 1 : 0));
        EXPECT_EQ(ledger.conflicts(), 0);
    }
}

// A return's Submit stops waiting after ten seconds while its request may run on for a minute. No
// other request of it leaves meanwhile, neither from its Submit again nor from the sync once the
// screen has let it go; the late answer is written down when it comes.
TEST_F(RecordSendsTest, AReturnIsNeverOnItsWayTwiceAtOnce)
{
    ManualClock clock;
    delay = clock.delay();
    newForceOnlineTill();
    const QString invoice = sellAndTake(2);
    std::unique_ptr<POSReturnInvoiceController> giveBack = returnScreen(invoice);
    ASSERT_TRUE(giveBack);
    HeldRoute held(service, QStringLiteral("POST"), draftPath,
                   [](const FakeService::Request &request) { return request.json().toObject().value("isSubmit").toBool(); });
    const auto arrivals = [this](const QString &id) {
        int count = 0;
        for (const FakeService::Request &request : service.requests()) {
            const QJsonObject body = request.json().toObject();
            if (request.path == draftPath && body.value("isSubmit").toBool() && body.value("localId").toString() == id)
                ++count;
            for (const QJsonValue &record : body.value("transactions").toArray())
                count += record.toObject().value("localId").toString() == id ? 1 : 0;
        }
        return count;
    };

    const auto created = std::make_shared<bool>(false);
    startDetached(whenDone(giveBack->createTransaction(), created), makeLogger(QStringLiteral("test")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.held() == 1; }, TestTime::limit(10000)));
    const QString id = lastSubmittedId();
    clock.advance(10s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return *created; }, TestTime::limit(10000)));
    EXPECT_EQ(giveBack->stage(), "created");
    EXPECT_EQ(giveBack->sendNotice(), POSTexts::text(QStringLiteral("return_answer_lost")));

    const auto submitted = std::make_shared<bool>(false);
    startDetached(whenDone(giveBack->submitAndComplete(), submitted), makeLogger(QStringLiteral("test")));
    // Its own ten seconds pass while the first request is still held.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        clock.advance(1s);
        return *submitted || arrivals(id) > 1;
    }, TestTime::limit(20000)));
    EXPECT_EQ(arrivals(id), 1) << "Submit again waited for the request on its way";
    EXPECT_EQ(giveBack->stage(), "created");

    giveBack.reset();
    const auto synced = std::make_shared<bool>(false);
    startDetached(whenDone(controller().syncController().sendQueuedNow(), synced), makeLogger(QStringLiteral("test")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return *synced || arrivals(id) > 1; }, TestTime::limit(10000)));
    EXPECT_EQ(arrivals(id), 1) << "the sync leaves it while its request is on its way";

    held.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return isSynced(id); }, TestTime::limit(10000))) << "the late answer is written down";
    EXPECT_EQ(arrivals(id), 1);
    EXPECT_EQ(ledger.recorded().count(id), 1u);
    EXPECT_EQ(books().unsent, 0);
    // The till goes before the clock its sender waits on.
    screen.reset();
    till.reset();
}

// A sale's or return's request is still out as the cashier signs out and in again. Its answer is
// written down when it lands, and the sales screen of the new sign-in counts it at once: no tick of
// the sync has to come first.
TEST_F(RecordSendsTest, TheUnsentCountOfALaterSignInFollowsAnAnswerThatLandsMeanwhile)
{
    ManualClock clock;
    delay = clock.delay();
    for (const bool isReturn : {false, true}) {
        SCOPED_TRACE(isReturn ? "return" : "sale");
        newForceOnlineTill();
        std::unique_ptr<POSReturnInvoiceController> giveBack = readyToCreate(isReturn);
        ASSERT_TRUE(giveBack || !isReturn);
        HeldRoute held(service, QStringLiteral("POST"), draftPath,
                       [](const FakeService::Request &request) { return request.json().toObject().value("isSubmit").toBool(); });
        startDetached(isReturn ? giveBack->createTransaction() : controller().createTransaction(), makeLogger(QStringLiteral("test")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.held() == 1; }, TestTime::limit(10000)));
        const QString id = lastSubmittedId();

        // Signed out, the screens go with the session; signed in again, a new sync and sales screen.
        giveBack.reset();
        screen.reset();
        till->manager->stopSync();
        till->session = await(till->manager->ensureSessionOpened()).value();
        screen = make();
        load();
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->unsyncedCount() == 1; }, TestTime::limit(5000)));

        held.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return isSynced(id); }, TestTime::limit(10000)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen->unsyncedCount() == 0; }, TestTime::limit(2000)))
            << "still says " << screen->unsyncedCount();
        EXPECT_EQ(ledger.recorded().count(id), 1u);
        disarm();
    }
    // The till goes before the clock its sender waits on.
    screen.reset();
    till.reset();
}

// A 401 while a sale or return is sent signs the cashier out, and nothing else is said: no pop-up
// claims the connection is down. The record stays counted and unsent, for the sync of the next
// sign-in, and the service holds nothing of it.
TEST_F(RecordSendsTest, A401WhileSendingSignsOutWithoutSayingTheConnectionIsDown)
{
    for (const bool isReturn : {false, true}) {
        SCOPED_TRACE(isReturn ? "return" : "sale");
        newForceOnlineTill();
        std::unique_ptr<POSReturnInvoiceController> giveBack = readyToCreate(isReturn);
        ASSERT_TRUE(giveBack || !isReturn);
        const Books before = books();
        const size_t popups = presenter.noInternetPopups.size();
        const qsizetype signOuts = presenter.routes.count(QStringLiteral("/logout"));
        service.on("POST", draftPath, FakeService::Response{401, {}});
        await(isReturn ? giveBack->createTransaction() : controller().createTransaction());
        const QString id = lastSubmittedId();
        disarm();

        EXPECT_EQ(presenter.routes.count(QStringLiteral("/logout")), signOuts + 1);
        EXPECT_EQ(presenter.noInternetPopups.size(), popups);
        EXPECT_EQ(isReturn ? giveBack->sendNotice() : sale().sendNotice(), QString());
        const Books after = books();
        EXPECT_EQ(after.records, before.records + 1);
        EXPECT_EQ(after.unsent, 1);
        EXPECT_EQ(ledger.recorded().count(id), 0u);
    }
}
