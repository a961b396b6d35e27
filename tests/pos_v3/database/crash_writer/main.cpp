// Stores sales into the store file it is given, one after another, until it is killed or fails.
// After each sale the store acknowledged it prints "stored <grand total> <offline id>" and flushes.

#include "../pos_sample_sale.h"
#include "pos_v3/database/pos_database.h"
#include "pos_v3/database/repositories/pos_transaction_repository.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <QCoroTask>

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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vendora.info=false"));
    if (argc != 2)
        return 2;
    return QCoro::waitFor(writeSales(QString::fromLocal8Bit(argv[1])));
}
