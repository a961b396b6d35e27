// Stores 10,000 sales of five lines each, the way the till stores them one checkout at a time,
// then drains the unsent queue five sales at a time as the background sync does.

#include "pos_v3/database/pos_database.h"
#include "pos_v3/database/repositories/pos_transaction_repository.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <QCoroTask>

namespace {

constexpr int saleCount = 10000;
constexpr int linesPerSale = 5;

// The result depends on the number alone, apart from the timestamp: customers repeat every 50
// sales, so sales 0 and 50 both go to CUST-0.
POSTransaction sale(int number)
{
    POSTransaction transaction;
    transaction.transactionType = QStringLiteral("Sales");
    transaction.shiftId = QStringLiteral("SHIFT-1");
    transaction.userId = QStringLiteral("cashier");
    transaction.deviceId = QStringLiteral("device-1");
    transaction.deviceName = QStringLiteral("Till 1");
    transaction.timestamp = QDateTime::currentDateTime();
    transaction.currency = LocalizedObject{QStringLiteral("EGP"), QStringLiteral("Egyptian Pound")};
    transaction.customer = LocalizedObject{QStringLiteral("CUST-%1").arg(number % 50), QStringLiteral("Customer")};
    for (int line = 0; line < linesPerSale; ++line) {
        POSTransactionItem item;
        item.id = QStringLiteral("ITEM-%1").arg(line);
        item.title = QStringLiteral("Item %1").arg(line);
        item.priceListRate = 10 + line;
        item.quantity = 1;
        item.lineNumber = line;
        transaction.items.append(item);
        // The rate is added without the quantity, which holds only while each line sells one
        // piece; the five rates 10 to 14 add 60 to the total.
        transaction.grandTotal += item.priceListRate;
    }
    // Built after the loop because the single cash payment copies the finished total, so the sale
    // is paid in full.
    transaction.payments = {POSPayment{LocalizedObject{QStringLiteral("Cash"), QStringLiteral("Cash")},
                                       transaction.grandTotal}};
    return transaction;
}

// Awaits each repository call before the next, so nothing overlaps. Both arguments are references
// and must outlive the task.
QCoro::Task<int> run(POSTransactionRepository &repository, QTextStream &out)
{
    QElapsedTimer timer;
    timer.start();
    // Building each sale counts towards the stored time too, not just the insert.
    for (int number = 0; number < saleCount; ++number) {
        POSTransaction transaction = sale(number);
        co_await repository.createTransaction(transaction);
    }
    const double storeSeconds = double(timer.elapsed()) / 1000.0;
    out << "Stored " << saleCount << " sales of " << linesPerSale << " lines in " << storeSeconds << " s: "
        << qRound(saleCount / storeSeconds) << " sales stored per second\n";

    timer.restart();
    int batches = 0;
    int read = 0;
    // Taken once, so all sales are marked with the same sync time.
    const QDateTime now = QDateTime::currentDateTime();
    // Ends only when a fetch comes back empty, so it relies on marking to take sales out of the
    // queue; if they stayed in, it would run forever. The last, empty fetch is timed but not
    // counted: at five a batch, 10,000 sales make 2,000 batches from 2,001 fetches.
    for (;;) {
        const QList<POSTransaction> batch = co_await repository.getNeverSyncedOfflineTransactions();
        if (batch.isEmpty())
            break;
        ++batches;
        read += int(batch.size());
        for (const POSTransaction &transaction : batch)
            co_await repository.setTransactionAsSynced(*transaction.posTransactionId, now);
    }
    const double readSeconds = double(timer.elapsed()) / 1000.0;
    out << "Read and marked " << read << " sales in " << batches << " batches of up to "
        << POSTransactionRepository::syncBatchSize << " in " << readSeconds << " s: " << qRound(read / readSeconds)
        << " sales read per second\n";
    // Becomes the exit code: 1 when the count drained differs from the count stored.
    co_return read == saleCount ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The store logs every query; the figures are what a run of the benchmark is for.
    QLoggingCategory::setFilterRules(QStringLiteral("vendora.info=false"));
    QTextStream out(stdout);
    // Declared before the database so that it is destroyed after it, and the folder is not removed
    // while the local handle is still held.
    QTemporaryDir dir;
    const auto database = QCoro::waitFor(POSDatabase::open(dir.filePath(QStringLiteral("POS-bench.db"))));
    POSTransactionRepository repository(database, QStringLiteral("en"));
    // Blocks until the task has finished, which keeps the repository and the stream alive for it.
    return QCoro::waitFor(run(repository, out));
}
