/*
 * Logs a till in against the service given on the command line, fills a store on disk with
 * numbered sales and drains it through the sync controller. Control goes from main's zero timer
 * into one coroutine, which calls run and hands its result to finish. The exit code is 0 once
 * nothing is unsynced, 2 when an exception came out of run, and 1 if the loop ends before either.
 */
#include "app_model.h"
#include "configuration/detached_task.h"
#include "configuration/service_configuration.h"
#include "in_memory_credential_store.h"
#include "pos_v3/models/pos_sync_transaction_controller.h"
#include "support/fake_online_flag.h"
#include "support/fake_policy_presenter.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <optional>

#include <cstdio>

using namespace std::chrono_literals;

// The till of the sync fault-injection suite: it stores sales until the store holds the number
// asked for, then syncs them with short timers and exits once nothing is queued. The suite kills
// it at random moments and starts it again over the same store.
namespace {

// The sale depends on its number alone, so a restarted run builds the same sale for the same
// number: number 3 is stamped 08:00:03 UTC and totals 13.
POSTransaction sale(qint64 number)
{
    POSTransaction transaction;
    transaction.transactionType = QStringLiteral("Sales");
    transaction.shiftId = QStringLiteral("SHIFT-1");
    transaction.userId = QStringLiteral("cashier");
    transaction.deviceId = QStringLiteral("device-1");
    transaction.deviceName = QStringLiteral("Till 1");
    transaction.timestamp = QDateTime(QDate(2026, 12, 14), QTime(8, 0), QTimeZone::utc()).addSecs(number);
    transaction.currency = LocalizedObject{QStringLiteral("EGP"), QStringLiteral("Egyptian Pound")};
    transaction.customer = LocalizedObject{QStringLiteral("CUST-1"), QStringLiteral("Walk-in")};
    transaction.grandTotal = 10 + static_cast<double>(number);
    transaction.payments = {POSPayment{LocalizedObject{QStringLiteral("Cash"), QStringLiteral("Cash")}, transaction.grandTotal}};
    POSTransactionItem line;
    line.id = QStringLiteral("PARA");
    line.title = QStringLiteral("Paracetamol");
    line.priceListRate = transaction.grandTotal;
    line.quantity = 1;
    transaction.items = {line};
    return transaction;
}

QCoro::Task<> storeSales(POSDatabaseController store, qint64 wanted)
{
    const auto database = co_await store.database();
    auto repository = co_await store.getPOSTransactionRepository();
    // The count has no WHERE clause, so it takes in all stored rows and doubles as the next sale's
    // number. With 4 rows and 10 wanted the loop adds numbers 4 to 9; with 10 or more it adds
    // none.
    qint64 stored = *co_await database->run([](SqlConnection &connection) {
        return connection.queryInteger(QStringLiteral("SELECT COUNT(*) FROM POSTransactionEntity"));
    });
    for (; stored < wanted; ++stored) {
        POSTransaction transaction = sale(stored);
        co_await repository->createTransaction(transaction);
    }
}

QCoro::Task<int> run(QString storeDir, QString token, qint64 wanted)
{
    AppModel model(std::make_shared<InMemoryCredentialStore>());
    AppModel::LoginDetails details;
    details.token = token;
    co_await model.logIn(details);
    const POSDatabaseController store(QStringLiteral("faults"), storeDir);
    co_await storeSales(store, wanted);

    // Declared before the controller, which gets a pointer to the flag, so both outlive it.
    FakeOnlineFlag online;
    FakePolicyPresenter presenter;
    POSSyncTransactionController sync(std::make_shared<POSClient>(makeLogger(QStringLiteral("SyncSender")), model), &online,
                                      store, 40ms, UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }),
                                      realDelay(), 120ms);
    // No time limit: the loop ends at a count of zero or by an exception. The refresh is a
    // fallback for a queue that neither timer is going to take up; while one of them runs, the
    // loop just looks again.
    while (true) {
        co_await sync.whenIdle();
        if (sync.unsyncedCount() == 0)
            co_return 0;
        co_await QCoro::sleepFor(20ms);
        if (!sync.isSyncTimerRunning() && !sync.isFailedSyncTimerRunning())
            co_await sync.refresh();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("store"), QStringLiteral("Folder of the store."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("service"), QStringLiteral("Base address of the fake service."), QStringLiteral("url")});
    parser.addOption({QStringLiteral("key"), QStringLiteral("Functions key."), QStringLiteral("key")});
    parser.addOption({QStringLiteral("token"), QStringLiteral("Session token the service issued."), QStringLiteral("token")});
    parser.addOption({QStringLiteral("sales"), QStringLiteral("How many sales the store should hold."), QStringLiteral("n")});
    // An unknown option ends the process here. A missing or non-numeric "sales" reads as 0, so
    // nothing new is stored.
    parser.process(application);
    ServiceConfiguration::useEnvironment(
        {ApiEnvironment::Kind::Local, parser.value(QStringLiteral("service")), parser.value(QStringLiteral("key"))});

    int status = 1;
    auto finish = [&](int code) {
        status = code;
        QCoreApplication::quit();
    };
    // Nobody awaits this task, so an exception has to be caught inside it; otherwise quit would
    // not be called and the process would hang.
    auto body = [&]() -> QCoro::Task<> {
        try {
            finish(co_await run(parser.value(QStringLiteral("store")), parser.value(QStringLiteral("token")),
                                parser.value(QStringLiteral("sales")).toLongLong()));
        } catch (const std::exception &error) {
            std::fprintf(stderr, "sync_sender: %s\n", error.what());
            finish(2);
        }
    };
    // The task outlives the timer's callback that starts it. Starting from the timer means the
    // loop already runs, since a quit before exec would have no effect.
    std::optional<QCoro::Task<>> task;
    QTimer::singleShot(0, &application, [&] { task.emplace(body()); });
    QCoreApplication::exec();
    return status;
}
