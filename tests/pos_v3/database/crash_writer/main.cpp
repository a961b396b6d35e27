// Stores sales into the store file it is given, one after another, until it is killed or fails.
// After each sale the store acknowledged it prints "stored <grand total> <offline id>" and flushes.
// With "--index" before the file it only opens the store and, each time the share of the items its
// search index has read moves, prints "read <share>" and flushes, until the index holds every item.

#include "../pos_sample_sale.h"
#include "pos_v3/database/pos_database.h"
#include "pos_v3/database/repositories/pos_transaction_repository.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <QCoroTask>
#include <QCoroTimer>

#include <chrono>
#include <cstdio>
#include <exception>

namespace {

QCoro::Task<int> writeSales(QString path)
{
    // QCoro's waitFor never returns when the task throws, and the test waits for this writer's end.
    try {
        POSTransactionRepository repository(co_await POSDatabase::open(path), QStringLiteral("en"));
        for (int number = 1;; ++number) {
            POSTransaction sale = sampleSale(number);
            auto write = repository.createTransaction(sale);
            if (!co_await std::move(write))
                co_return 1;
            std::printf("stored %d %s\n", number, qPrintable(sale.posTransactionId.value_or(QString())));
            std::fflush(stdout);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    co_return 1;
}

QCoro::Task<int> showIndexReading(QString path)
{
    try {
        const std::shared_ptr<POSDatabase> database = co_await POSDatabase::open(path);
        double shown = -1;
        while (database->itemSearchIndexProgress() < 1 || database->isCatchingUpItemSearchIndex()) {
            if (const double read = database->itemSearchIndexProgress(); read != shown) {
                shown = read;
                std::printf("read %.17g\n", read);
                std::fflush(stdout);
            }
            co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        }
        std::printf("read 1\n");
        std::fflush(stdout);
        co_return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    co_return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vendora.info=false"));
    if (argc == 3 && qstrcmp(argv[1], "--index") == 0)
        return QCoro::waitFor(showIndexReading(QString::fromLocal8Bit(argv[2])));
    if (argc != 2)
        return 2;
    return QCoro::waitFor(writeSales(QString::fromLocal8Bit(argv[1])));
}
