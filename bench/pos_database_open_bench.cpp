// Times opening a store of a 100,000-item pharmacy catalogue and 20,000 sales, every open printed:
// the first opens after the rows were written by another writer, whose search index is left to
// make (the first opens of a store from an older version of the app likewise), beside a plain
// SQLite open with its page check (PRAGMA quick_check) of the same file in the same run; then how
// long the store takes to index those rows in the background, and the page check beside a check of
// the till's own tables alone.
//
// Rows per item as in the catalogue benchmark: 1 tax, 1.3 barcodes, 1.5 units, 1.5 prices, 0.7 drug
// rows with 1.5 active ingredients, 1.2 batches, 0.25 serials. Each sale has 3 lines and 1 payment.

#include "store_open_timing.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>

#include <QCoroTask>

#include <algorithm>
#include <vector>

namespace {

constexpr int runs = 5;

QString fill(int items, int sales)
{
    const QString numbers = QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) ");
    const QString itemNumbers = numbers.arg(items);
    const QString code = QStringLiteral("printf('ITEM-%06d', x)");
    QStringList sql;
    sql << QStringLiteral("BEGIN")
        << itemNumbers + QStringLiteral("INSERT INTO POSItemEntity SELECT %1, printf('Para %d mg tablets', x % 997), "
                                        "'GROUP-' || (x % 20), x % 10 < 6, x % 20 = 7, NULL, NULL, NULL, 0, 5 + x % 300, "
                                        "x % 120, 'Box', 'Pack of ' || (x % 30 + 1), NULL FROM n").arg(code)
        << itemNumbers + QStringLiteral("INSERT INTO ItemTaxEntity (itemCode, id, rate) SELECT %1, 'VAT', 14 FROM n").arg(code)
        << itemNumbers + QStringLiteral("INSERT INTO POSItemBarcodeEntity (barcode, itemCode) SELECT printf('622%09d0', x), %1 FROM n "
                                        "UNION ALL SELECT printf('622%09d1', x), %1 FROM n WHERE x % 10 < 3").arg(code)
        << itemNumbers + QStringLiteral("INSERT INTO POSItemUnitOfMeasurementEntity (itemCode, unitOfMeasurement, conversionFactor) "
                                        "SELECT %1, 'Box', 1 FROM n UNION ALL SELECT %1, 'Strip', 0.1 FROM n WHERE x % 2 = 0").arg(code)
        << itemNumbers + QStringLiteral("INSERT INTO POSItemPriceEntity (itemCode, rate, priceList, currency, id) "
                                        "SELECT %1, 5 + x % 300, 'Standard', 'EGP', 'P' || x FROM n "
                                        "UNION ALL SELECT %1, 4 + x % 300, 'Wholesale', 'EGP', 'W' || x FROM n WHERE x % 2 = 0").arg(code)
        << itemNumbers + QStringLiteral("INSERT INTO DrugInfoEntity (itemCode, keywords, fastMovingItem, refrigeratorClass, shortageItem, "
                                        "genericName, storageTemperature, activeIngredientsCsv) SELECT %1, 'pain fever', 0, 0, 0, "
                                        "'Paracetamol', 25, 'PARA,CAF' FROM n WHERE x % 10 < 7").arg(code)
        << itemNumbers + QStringLiteral("INSERT INTO POSDrugItemActiveIngredientEntity (itemCode, drugActiveIngredient) "
                                        "SELECT %1, 'PARA' FROM n WHERE x % 10 < 7 UNION ALL SELECT %1, 'CAF' FROM n WHERE x % 20 < 7").arg(code)
        << itemNumbers + QStringLiteral("INSERT INTO POSItemBatchEntity (batchId, itemCode, productionDate, expiryDate, batchQty) "
                                        "SELECT printf('B%06d-0', x), %1, '2024-01-01', '2027-01-01', 50 FROM n WHERE x % 10 < 6 "
                                        "UNION ALL SELECT printf('B%06d-1', x), %1, '2024-01-01', '2025-01-01', 20 FROM n WHERE x % 10 < 6").arg(code)
        << itemNumbers + QStringLiteral("INSERT INTO POSItemSerialEntity (serialNumber, itemCode, status) "
                                        "SELECT printf('S%06d-%d', x, k.value), %1, 'Active' FROM n, json_each('[0,1,2,3,4]') k "
                                        "WHERE x % 20 = 7").arg(code)
        << numbers.arg(sales) + QStringLiteral("INSERT INTO POSTransactionEntity (transactionId, transactionType, shiftId, userId, deviceId, "
                                               "customerId, grandTotal, changeAmount, currency, timestamp, forceOnline, isSynced, hasFailed, "
                                               "grandTotalDiscountPercentage, grandTotalDiscountValue) SELECT 'POS-Till-' || x, 'Sales', "
                                               "'SHIFT-1', 'cashier', 'device-1', 'CUST-1', 30, 0, 'EGP', '2024-05-01T10:20:30.123Z', 0, "
                                               "x % 50 != 0, 0, 0, 0 FROM n")
        << QStringLiteral("INSERT INTO POSTransactionItemEntity (dbTransactionId, lineNumber, id, title, quantity, untaxedPrice, "
                          "priceListRate, discountValue, taxPercent) SELECT t.dbTransactionId, k.value, 'ITEM-000001', 'Para', 1, "
                          "10, 10, 0, 14 FROM POSTransactionEntity t, json_each('[0,1,2]') k")
        << QStringLiteral("INSERT INTO POSPaymentEntity (dbTransactionId, paymentMethod, paidAmount) "
                          "SELECT dbTransactionId, 'Cash', 30 FROM POSTransactionEntity")
        << QStringLiteral("COMMIT");
    return sql.join(QStringLiteral(";\n")) + QLatin1Char(';');
}

double medianOf(std::vector<double> millis)
{
    std::ranges::sort(millis);
    return millis[millis.size() / 2];
}

QCoro::Task<double> timeCheck(POSDatabase &database, QString sql)
{
    std::vector<double> millis;
    for (int run = 0; run < runs; ++run) {
        // Named first: GCC 12 destroys a lambda temporary of a co_await expression twice.
        auto check = database.run([sql](SqlConnection &connection) {
            QElapsedTimer timer;
            timer.start();
            if (connection.queryTexts(sql) != QStringList{QStringLiteral("ok")})
                throw std::runtime_error("The benchmark's own store is damaged.");
            return double(timer.nsecsElapsed()) / 1e6;
        });
        millis.push_back(co_await std::move(check));
    }
    co_return medianOf(millis);
}

// How many written rows the search index has still to index.
qint64 notIndexed(SqlConnection &connection)
{
    const QStringList pending = connection.queryTexts(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'vendora\\_search\\_%\\_pending' ESCAPE '\\'"));
    qint64 rows = 0;
    for (const QString &table : pending)
        rows += connection.queryInteger(QStringLiteral("SELECT count(*) FROM `%1`").arg(table)).value_or(0);
    return rows;
}

QCoro::Task<int> run(const QString &path, int items, QTextStream &out)
{
    {
        const auto database = co_await POSDatabase::open(path);
        co_await database->run([items](SqlConnection &connection) { connection.executeScript(fill(items, 20000)); });
    }
    out << "Store of " << items << " items and 20000 sales: " << QFileInfo(path).size() / (1024 * 1024) << " MiB" << Qt::endl;

    co_await StoreOpenTiming::printOpens(path, runs, QStringLiteral("Store"), out);

    {
        const auto database = co_await POSDatabase::open(path);
        QElapsedTimer timer;
        timer.start();
        while (co_await database->run([](SqlConnection &connection) { return notIndexed(connection); }) > 0) {
            QEventLoop wait;
            QTimer::singleShot(50, &wait, &QEventLoop::quit);
            wait.exec();
        }
        out << "Rows left to index, indexed in the background after the open in " << timer.elapsed() << " ms" << Qt::endl;
    }

    const auto database = co_await POSDatabase::open(path);
    out << "PRAGMA quick_check, whole file: " << co_await timeCheck(*database, QStringLiteral("PRAGMA quick_check"))
        << " ms" << Qt::endl;
    out << "PRAGMA quick_check, sales table alone: "
        << co_await timeCheck(*database, QStringLiteral("PRAGMA quick_check(POSTransactionEntity)")) << " ms" << Qt::endl;
    co_return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The store logs every query; the figures are what a run of the benchmark is for.
    QLoggingCategory::setFilterRules(QStringLiteral("vendora.info=false"));
    QTextStream out(stdout);
    QTemporaryDir dir;
    const int items = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    return QCoro::waitFor(run(dir.filePath(QStringLiteral("POS-bench.db")), items, out));
}
