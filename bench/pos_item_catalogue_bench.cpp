// Stores a pharmacy catalogue of 100,000 items (or the count given) through the item repository,
// beside a plain SQLite prepared-insert loop writing the same rows, then times each kind of item
// search (short texts and common words in every field, found or not) and barcode lookups at a tenth
// of the catalogue and at the whole of it. Last, it opens the whole store as an older version left
// it and times the search index's catch-up beside the same build in plain SQLite, and barcode
// lookups and searches meanwhile.
//
// Ratios per item: 1 tax, 1.3 barcodes, 1.5 units, 1.5 prices; 70% drugs with 1.5 active ingredients;
// 60% batch-tracked with 2 batches (one in ten expired); 5% serial-tracked with 5 serials.

#include "pos_v3/database/pos_database.h"
#include "pos_v3/database/pos_database_opening.h"
#include "pos_v3/database/pos_item_search_index.h"
#include "pos_v3/database/repositories/pos_item_repository.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <QCoroTask>
#include <QCoroTimer>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <algorithm>
#include <functional>
#include <random>

namespace {

constexpr int pageSize = 1000;
constexpr int groupCount = 20;
const QStringList words{"Para", "Amoxi", "Ibupro", "Cefa", "Metfor", "Losar", "Omepra", "Panto", "Vita", "Zinc"};

struct Page
{
    QList<POSItem> items;
    QList<ItemPrice> prices;
    QList<POSBatch> batches;
    QList<POSSerial> serials;
};

QString code(int number)
{
    return QStringLiteral("ITEM-%1").arg(number, 6, 10, QLatin1Char('0'));
}

QString barcode(int number, int which)
{
    return QStringLiteral("622%1%2").arg(number, 9, 10, QLatin1Char('0')).arg(which);
}

QString batchId(int number, int which)
{
    return QStringLiteral("B%1-%2").arg(number, 6, 10, QLatin1Char('0')).arg(which);
}

Page page(int first, int count)
{
    const QString today = QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);
    const QString expired = QDateTime::currentDateTimeUtc().date().addDays(-30).toString(Qt::ISODate);
    const QString valid = QDateTime::currentDateTimeUtc().date().addYears(2).toString(Qt::ISODate);
    Page page;
    for (int number = first; number < first + count; ++number) {
        const QString itemCode = code(number);
        POSItem item(itemCode, words.at(number % words.size()) + QStringLiteral(" %1 mg tablets").arg(number % 997));
        item.itemGroup = LocalizedObject(QStringLiteral("GROUP-%1").arg(number % groupCount), QString());
        item.priceListRate = 5 + number % 300;
        item.quantity = number % 9 == 0 ? 0 : number % 120;
        item.defaultUOM = QStringLiteral("Box");
        item.description = QStringLiteral("Pack of %1").arg(number % 30 + 1);
        item.isBatchRequired = number % 10 < 6;
        item.isSerialRequired = number % 20 == 7;
        item.taxes = {ItemTax{QStringLiteral("VAT"), 14, itemCode}};
        item.barcodes = {barcode(number, 0)};
        if (number % 10 < 3)
            item.barcodes << barcode(number, 1);
        item.uoms = {ItemUnitOfMeasurement{itemCode, QStringLiteral("Box"), 1}};
        if (number % 2 == 0)
            item.uoms << ItemUnitOfMeasurement{itemCode, QStringLiteral("Strip"), 0.1};
        if (number % 10 < 7) {
            ItemDrugInfo &info = item.drugInfo.emplace();
            info.genericName = words.at(number % words.size());
            info.activeIngredients = {QStringLiteral("ING-%1").arg(number % 400)};
            if (number % 2 == 0)
                info.activeIngredients << QStringLiteral("ING-%1").arg(number % 400 + 400);
        }
        page.items.append(item);
        page.prices.append(ItemPrice{QStringLiteral("PRICE-%1").arg(number), itemCode, std::nullopt,
                                     QStringLiteral("Box"), QStringLiteral("EGP"), item.priceListRate,
                                     QStringLiteral("Retail")});
        if (item.isBatchRequired) {
            for (int which = 0; which < 2; ++which) {
                const bool isExpired = which == 0 && number % 10 == 0;
                page.batches.append(POSBatch{batchId(number, which), today, isExpired ? expired : valid, itemCode, 20});
            }
            if (number % 2 == 0)
                page.prices.append(ItemPrice{QStringLiteral("PRICE-%1-B").arg(number), itemCode, batchId(number, 1),
                                             QStringLiteral("Box"), QStringLiteral("EGP"), item.priceListRate + 1,
                                             QStringLiteral("Retail")});
        }
        if (item.isSerialRequired) {
            for (int which = 0; which < 5; ++which)
                page.serials.append(POSSerial{QStringLiteral("SN%1-%2").arg(number).arg(which), itemCode,
                                              item.isBatchRequired ? std::optional(batchId(number, 1)) : std::nullopt,
                                              which == 0 ? QStringLiteral("Delivered") : QStringLiteral("Active")});
        }
    }
    return page;
}

QCoro::Task<> storeThroughRepository(POSItemRepository &repository, int first, int count)
{
    for (int start = first; start < first + count; start += pageSize) {
        const Page rows = page(start, std::min(pageSize, first + count - start));
        co_await repository.saveItems(rows.items);
        co_await repository.saveItemPrices(rows.prices);
        co_await repository.saveBatches(rows.batches);
        co_await repository.saveSerials(rows.serials);
    }
}

// The same rows with one prepared insert per table and one transaction per page: the floor for this machine.
void storePlain(SQLite::Database &database, int count)
{
    SQLite::Statement item(database, "INSERT INTO POSItemEntity VALUES (?,?,?,?,?,NULL,NULL,NULL,0,?,?,?,?,NULL)");
    SQLite::Statement tax(database, "INSERT INTO ItemTaxEntity (itemCode,id,rate) VALUES (?,?,?)");
    SQLite::Statement drug(database, "INSERT INTO DrugInfoEntity (itemCode,genericName,fastMovingItem,"
                                     "refrigeratorClass,shortageItem,storageTemperature) VALUES (?,?,0,0,0,0)");
    SQLite::Statement code(database, "INSERT INTO POSItemBarcodeEntity (barcode,itemCode) VALUES (?,?)");
    SQLite::Statement ingredient(database,
                                 "INSERT INTO POSDrugItemActiveIngredientEntity (itemCode,drugActiveIngredient) VALUES (?,?)");
    SQLite::Statement unit(database,
                           "INSERT INTO POSItemUnitOfMeasurementEntity (itemCode,unitOfMeasurement,conversionFactor) "
                           "VALUES (?,?,?)");
    SQLite::Statement price(database, "INSERT INTO POSItemPriceEntity (itemCode,rate,priceList,currency,batchId,"
                                      "unitOfMeasurement,id) VALUES (?,?,?,?,?,?,?)");
    SQLite::Statement batch(database, "INSERT INTO POSItemBatchEntity (batchId,itemCode,productionDate,expiryDate,"
                                      "batchQty) VALUES (?,?,?,?,?)");
    SQLite::Statement serial(database,
                             "INSERT INTO POSItemSerialEntity (serialNumber,itemCode,batchNumber,status) VALUES (?,?,?,?)");
    const auto run = [](SQLite::Statement &statement, std::initializer_list<std::function<void(int)>> binds) {
        int index = 1;
        for (const auto &bind : binds)
            bind(index++);
        statement.exec();
        statement.reset();
    };
    const auto text = [](SQLite::Statement &statement, const QString &value) {
        return [&statement, value = value.toStdString()](int index) { statement.bind(index, value); };
    };
    const auto optionalText = [](SQLite::Statement &statement, const std::optional<QString> &value) {
        return [&statement, value](int index) {
            if (value)
                statement.bind(index, value->toStdString());
            else
                statement.bind(index);
        };
    };
    const auto number = [](SQLite::Statement &statement, double value) {
        return [&statement, value](int index) { statement.bind(index, value); };
    };
    for (int start = 0; start < count; start += pageSize) {
        const Page rows = page(start, std::min(pageSize, count - start));
        SQLite::Transaction transaction(database);
        for (const POSItem &i : rows.items) {
            run(item, {text(item, *i.id), text(item, *i.title), text(item, *i.itemGroup.id),
                       number(item, i.isBatchRequired), number(item, i.isSerialRequired), number(item, i.priceListRate),
                       number(item, i.quantity), text(item, i.defaultUOM), text(item, i.description)});
            for (const ItemTax &t : i.taxes)
                run(tax, {text(tax, *i.id), text(tax, t.id), number(tax, t.rate)});
            run(drug, {text(drug, *i.id), optionalText(drug, i.drugInfo ? i.drugInfo->genericName : std::nullopt)});
            for (const QString &b : i.barcodes)
                run(code, {text(code, b), text(code, *i.id)});
            if (i.drugInfo) {
                for (const QString &a : i.drugInfo->activeIngredients)
                    run(ingredient, {text(ingredient, *i.id), text(ingredient, a)});
            }
            for (const ItemUnitOfMeasurement &u : i.uoms)
                run(unit, {text(unit, u.itemCode), text(unit, u.uom), number(unit, u.conversionFactor)});
        }
        for (const ItemPrice &p : rows.prices)
            run(price, {text(price, p.itemCode), number(price, p.priceListRate), text(price, p.priceList),
                        text(price, p.currency), optionalText(price, p.batchNumber), optionalText(price, p.uom),
                        text(price, p.id)});
        for (const POSBatch &b : rows.batches)
            run(batch, {text(batch, b.batchId), text(batch, b.itemCode), optionalText(batch, b.productionDate),
                        optionalText(batch, b.expiryDate), number(batch, b.batchQty)});
        for (const POSSerial &s : rows.serials)
            run(serial, {text(serial, s.serialNumber), text(serial, s.itemCode), optionalText(serial, s.batchNumber),
                         text(serial, s.status)});
        transaction.commit();
    }
}

struct Percentiles
{
    double p50 = 0;
    double p95 = 0;
};

Percentiles percentiles(std::vector<double> millis)
{
    std::ranges::sort(millis);
    const auto at = [&millis](double share) { return millis.at(std::size_t(share * double(millis.size() - 1))); };
    return {at(0.5), at(0.95)};
}

// "met", or by how much the figure misses its target.
QString verdict(double value, double target, bool atMost = true)
{
    if (atMost ? value < target : value >= target)
        return QStringLiteral("met");
    return QStringLiteral("missed by %1%").arg(qRound(100.0 * (atMost ? value / target - 1 : 1 - value / target)));
}

// Times a statement run straight on the connection: prepared once, stepped to the end for each set of values.
std::vector<double> timePlain(SQLite::Database &database, const std::string &sql,
                              const std::vector<std::vector<std::string>> &runs)
{
    SQLite::Statement statement(database, sql);
    std::vector<double> millis;
    for (const auto &values : runs) {
        QElapsedTimer timer;
        timer.start();
        int index = 1;
        for (const std::string &value : values)
            statement.bind(index++, value);
        while (statement.executeStep()) {
        }
        statement.reset();
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return millis;
}

// The search as one statement over the item view, page 20 after the offset; values bound in order:
// the groups, then one pattern per filter.
std::string viewStatement(const QList<Filter> &filters, bool advanced, int offset)
{
    QStringList groups;
    for (int group = 0; group < groupCount; ++group)
        groups << QStringLiteral("?");
    QStringList conditions{QStringLiteral("itemGroupId IN (%1)").arg(groups.join(',')),
                           QStringLiteral("(status = 'Active' OR status IS NULL)"),
                           QStringLiteral("(expiryDate IS NULL OR expiryDate >= Date())"), QStringLiteral("quantity > 0.0")};
    QStringList matches;
    for (const Filter &filter : filters) {
        const QString match = QStringLiteral("%1 LIKE '%' || ? || '%' ESCAPE '\\'").arg(filter.column);
        matches << (advanced && filter.value.isEmpty() ? QStringLiteral("(%1 OR %2 IS NULL)").arg(match, filter.column)
                                                       : match);
    }
    if (!matches.isEmpty())
        conditions << QLatin1Char('(') + matches.join(advanced ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + QLatin1Char(')');
    return QStringLiteral("SELECT * FROM POSItemView WHERE %1 GROUP BY id ORDER BY id LIMIT 20 OFFSET %2")
        .arg(conditions.join(QStringLiteral(" AND ")))
        .arg(offset)
        .toStdString();
}

QList<Filter> standard(const QString &text)
{
    QList<Filter> filters;
    for (const char *column : {"id", "title", "batchNumber", "itemGroupId", "serialNumber", "barcode", "description"})
        filters.append(Filter{QString::fromUtf8(column), text});
    return filters;
}

QList<Filter> advanced(const QString &title, const QString &ingredient)
{
    QList<Filter> filters;
    for (const char *column : {"id", "title", "batchNumber", "itemGroupId", "serialNumber", "description"})
        filters.append(Filter{QString::fromUtf8(column), QString()});
    filters[1].value = title;
    filters.append(Filter{QStringLiteral("drugActiveIngredient"), ingredient});
    return filters;
}

QList<LocalizedObject> allGroups()
{
    QList<LocalizedObject> groups;
    for (int group = 0; group < groupCount; ++group)
        groups.append(LocalizedObject(QStringLiteral("GROUP-%1").arg(group), QString()));
    return groups;
}

struct Query
{
    QString name;
    QList<Filter> filters;
    QString mode;
    int offset = 0;
    // Timed beside one plain statement over the view too (seconds each at a million items).
    bool beside = false;
};

// One field of the advanced form with a text, the others empty.
Query field(const char *column, const QString &text, const char *what)
{
    QList<Filter> filters = advanced(QString(), QString());
    for (Filter &filter : filters) {
        if (filter.column == QLatin1String(column))
            filter.value = text;
    }
    return {QStringLiteral("advanced %1 \"%2\", %3").arg(QLatin1String(column), text, QLatin1String(what)), filters,
            POSItemRepository::advancedSearch};
}

Query pair(const QString &title, const QString &ingredient)
{
    return {QStringLiteral("advanced title \"%1\" and ingredient \"%2\"").arg(title, ingredient), advanced(title, ingredient),
            POSItemRepository::advancedSearch};
}

Query typed(const QString &text, const char *what, bool beside = false)
{
    return {QStringLiteral("standard \"%1\", %2").arg(text, QLatin1String(what)), standard(text), POSItemRepository::standardSearch,
            0, beside};
}

// What a cashier types: the short texts typed first and common words, in every field, found or not.
std::vector<Query> queriesFor(int itemCount)
{
    const int middle = itemCount / 2;
    return {
        {QStringLiteral("browse, first page"), {}, POSItemRepository::standardSearch, 0, true},
        {QStringLiteral("browse, page 50"), {}, POSItemRepository::standardSearch, 1000, true},
        typed(QStringLiteral("amoxi"), "common word", true),
        typed(code(itemCount - 7).toLower(), "whole item code", true),
        typed(batchId(middle, 1).toLower(), "batch number", true),
        typed(QStringLiteral("zzzz"), "no match", true),
        typed(QStringLiteral("1"), "one digit"),
        typed(QStringLiteral("pa"), "two letters"),
        typed(QStringLiteral("ac"), "two letters"),
        typed(QStringLiteral("q"), "one letter, no match"),
        typed(QStringLiteral("qx"), "two letters, no match"),
        typed(barcode(middle, 0), "whole barcode"),
        typed(QStringLiteral("sn%1-3").arg(middle / 20 * 20 + 7), "serial number"),
        {QStringLiteral("standard \"amoxi\", page 50"), standard(QStringLiteral("amoxi")), POSItemRepository::standardSearch, 1000},
        field("id", QStringLiteral("1"), "one digit"),
        field("id", QStringLiteral("item-0001"), "common start"),
        field("id", QStringLiteral("x9"), "no match"),
        field("title", QStringLiteral("pa"), "two letters"),
        field("title", QStringLiteral("vita"), "common word"),
        field("title", QStringLiteral("qx"), "no match"),
        field("batchNumber", QStringLiteral("1"), "one digit"),
        field("batchNumber", QStringLiteral("b0012"), "common start"),
        field("batchNumber", QStringLiteral("b9x"), "no match"),
        field("itemGroupId", QStringLiteral("1"), "one digit"),
        field("itemGroupId", QStringLiteral("group-1"), "common word"),
        field("itemGroupId", QStringLiteral("zz"), "no match"),
        field("serialNumber", QStringLiteral("1"), "one digit"),
        field("serialNumber", QStringLiteral("sn10"), "common start"),
        field("serialNumber", QStringLiteral("snx"), "no match"),
        field("description", QStringLiteral("1"), "one digit"),
        field("description", QStringLiteral("pack of 3"), "common words"),
        field("description", QStringLiteral("zz"), "no match"),
        field("drugActiveIngredient", QStringLiteral("1"), "one digit"),
        field("drugActiveIngredient", QStringLiteral("ing-7"), "common start"),
        field("drugActiveIngredient", QStringLiteral("ing-9999"), "no match"),
        pair(QStringLiteral("vita"), QStringLiteral("ing-12")),
        pair(QStringLiteral("vita"), QStringLiteral("ing-7")),
        pair(QStringLiteral("amoxi"), QStringLiteral("ing-12")),
        pair(QStringLiteral("para"), QStringLiteral("ing-1")),
        pair(QStringLiteral("vita"), QStringLiteral("ing-1")),
        pair(QStringLiteral("zinc"), QStringLiteral("ing-3")),
        pair(QStringLiteral("pa"), QStringLiteral("1")),
    };
}

QCoro::Task<> timeSearches(POSDatabase &database, POSItemRepository &repository, int itemCount, QTextStream &out)
{
    const QList<LocalizedObject> groups = allGroups();
    std::vector<double> all;
    double worst = 0;
    QString worstName;
    for (const Query &query : queriesFor(itemCount)) {
        std::vector<double> millis;
        qsizetype found = 0;
        for (int run = 0; run < 20; ++run) {
            QElapsedTimer timer;
            timer.start();
            const auto results = co_await repository.searchItems(20, query.filters, true, query.offset, groups, query.mode);
            millis.push_back(double(timer.nsecsElapsed()) / 1e6);
            found = results.size();
        }
        const Percentiles p = percentiles(millis);
        all.insert(all.end(), millis.begin(), millis.end());
        if (p.p95 > worst) {
            worst = p.p95;
            worstName = query.name;
        }
        out << "  search at " << itemCount << " items, " << query.name;
        if (const QString ingredient = query.filters.value(6).value; query.mode == POSItemRepository::advancedSearch && !ingredient.isEmpty()) {
            auto counting = database.run([ingredient](SqlConnection &connection) {
                return *connection.queryInteger(QStringLiteral("SELECT count(DISTINCT drugActiveIngredient) FROM "
                                                               "POSDrugItemActiveIngredientEntity WHERE drugActiveIngredient "
                                                               "LIKE '%' || ?1 || '%'"),
                                                {ingredient});
            });
            out << " (held by " << co_await std::move(counting) << " stored ingredients)";
        }
        out << ", " << found << " found: p50 " << p.p50 << " ms, p95 " << p.p95 << " ms (" << verdict(p.p95, 16) << " for 16 ms)";
        if (query.beside) {
            std::vector<std::string> values;
            for (const LocalizedObject &group : groups)
                values.push_back(group.id->toStdString());
            for (const Filter &filter : query.filters)
                values.push_back(filter.value.toLower().toStdString());
            const bool advanced = query.mode == POSItemRepository::advancedSearch;
            // The task is made outside the co_await: GCC 12 destroys a lambda temporary of a co_await expression twice.
            auto timing = database.run([sql = viewStatement(query.filters, advanced, query.offset), values](SqlConnection &connection) {
                return timePlain(connection.handle(), sql, std::vector<std::vector<std::string>>(3, values));
            });
            const Percentiles pp = percentiles(co_await std::move(timing));
            out << "; plain SQLite, one statement over the view: p50 " << pp.p50 << " ms, p95 " << pp.p95 << " ms";
        }
        out << Qt::endl;
    }
    const Percentiles p = percentiles(all);
    out << "Item search at " << itemCount << " items, every query above: p50 " << p.p50 << " ms, p95 " << p.p95
        << " ms; the slowest query's p95 " << worst << " ms (" << worstName << "; every kind under 16 ms: "
        << verdict(worst, 16) << ")" << Qt::endl;
}

QCoro::Task<> timeBarcodes(POSDatabase &database, POSItemRepository &repository, int itemCount, QTextStream &out)
{
    std::mt19937 random(7);
    std::vector<double> millis;
    std::vector<std::vector<std::string>> codes;
    for (int run = 0; run < 200; ++run) {
        const int number = int(random() % unsigned(itemCount));
        codes.push_back({barcode(number, 0).toStdString()});
        QElapsedTimer timer;
        timer.start();
        const auto item = co_await repository.tryFindByBarcode(barcode(number, 0));
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!item)
            out << "missing item for barcode " << barcode(number, 0) << "\n";
    }
    // The rows the repository reads for an item: its row by the barcode, then its taxes, barcodes,
    // drug details, units and ingredients, each statement prepared once.
    auto timing = database.run([codes](SqlConnection &connection) {
        std::vector<SQLite::Statement> reads;
        reads.emplace_back(connection.handle(), "SELECT e.* FROM POSItemEntity AS e JOIN POSItemBarcodeEntity AS b "
                                                "ON e.itemCode = b.itemCode WHERE b.barcode = ?");
        for (const char *table : {"ItemTaxEntity", "POSItemBarcodeEntity", "DrugInfoEntity", "POSItemUnitOfMeasurementEntity",
                                  "POSDrugItemActiveIngredientEntity"})
            reads.emplace_back(connection.handle(), std::string("SELECT * FROM ") + table + " WHERE itemCode = ?");
        std::vector<double> millis;
        for (const auto &values : codes) {
            QElapsedTimer timer;
            timer.start();
            std::string itemCode;
            for (SQLite::Statement &read : reads) {
                read.bind(1, itemCode.empty() ? values.front() : itemCode);
                while (read.executeStep()) {
                    if (itemCode.empty())
                        itemCode = read.getColumn("itemCode").getString();
                }
                read.reset();
            }
            millis.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        return millis;
    });
    const std::vector<double> plain = co_await std::move(timing);
    const Percentiles p = percentiles(millis);
    const Percentiles pp = percentiles(plain);
    out << "Barcode lookup at " << itemCount << " items: p50 " << p.p50 << " ms, p95 " << p.p95
        << " ms (target p95 < 2 ms: " << verdict(p.p95, 2) << "); plain SQLite, the same six reads: p50 " << pp.p50
        << " ms, p95 " << pp.p95 << " ms" << Qt::endl;
}

// Until the search index has read what was written (in the background, on a connection of its
// own: the store's own figure is watched, not asked).
QCoro::Task<> caughtUp(const POSDatabase &database)
{
    while (database.isCatchingUpItemSearchIndex())
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
}

// The store as an older version left it: without this version's search index, and with the
// previous version's trigram index of the items' texts and barcodes in its place, still noting writes.
QCoro::Task<> makeOlder(const QString &path)
{
    const auto database = co_await POSDatabase::open(path);
    // The index's own catch-up is done before its tables go.
    co_await caughtUp(*database);
    auto stripping = database->run([](SqlConnection &connection) {
        connection.transaction([](SqlConnection &inTransaction) {
            for (const QString &trigger : inTransaction.queryTexts(QStringLiteral(
                     "SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'vendora\\_item\\_grams%' ESCAPE '\\'")))
                inTransaction.execute(QStringLiteral("DROP TRIGGER `%1`").arg(trigger));
            for (const char *table : {"vendora_item_grams", "vendora_item_grams_texts", "vendora_item_grams_noted",
                                      "vendora_item_grams_building"})
                inTransaction.execute(QStringLiteral("DROP TABLE `%1`").arg(QLatin1String(table)));
            inTransaction.executeScript(QStringLiteral(
                "CREATE VIRTUAL TABLE vendora_search_POSItemEntity USING fts5(itemCode, itemTitle, itemGroupId, description, "
                "tokenize = 'trigram');"
                "INSERT INTO vendora_search_POSItemEntity (itemCode, itemTitle, itemGroupId, description) "
                "SELECT itemCode, itemTitle, itemGroupId, description FROM POSItemEntity;"
                "CREATE VIRTUAL TABLE vendora_search_POSItemBarcodeEntity USING fts5(barcode, tokenize = 'trigram');"
                "INSERT INTO vendora_search_POSItemBarcodeEntity (rowid, barcode) SELECT dbId, barcode FROM POSItemBarcodeEntity;"
                "CREATE TABLE vendora_search_POSItemEntity_pending (rowKey TEXT NOT NULL);"
                "CREATE TRIGGER vendora_search_POSItemEntity_insert AFTER INSERT ON POSItemEntity BEGIN "
                "INSERT INTO vendora_search_POSItemEntity_pending (rowKey) VALUES (new.itemCode); END"));
        });
    });
    co_await std::move(stripping);
}

// The plain way: the whole index made with one statement each in one transaction, on a copy.
double plainRebuildSeconds(const QString &path)
{
    SqlConnection connection(path);
    POSDatabaseOpening::useDurableJournal(connection);
    QElapsedTimer timer;
    timer.start();
    POSItemSearchIndex::ensure(connection);
    connection.transaction([](SqlConnection &inTransaction) { POSItemSearchIndex::rebuild(inTransaction); });
    return double(timer.elapsed()) / 1000.0;
}

// A scanner's pace: a barcode every 100 ms until told to stop.
QCoro::Task<> scanMeanwhile(POSItemRepository &repository, int itemCount, const bool &stop, std::vector<double> &millis)
{
    std::mt19937 random(11);
    while (!stop) {
        QElapsedTimer timer;
        timer.start();
        // Named first: GCC 12 destroys a temporary argument of a co_await expression twice.
        auto lookup = repository.tryFindByBarcode(barcode(int(random() % unsigned(itemCount)), 0));
        co_await std::move(lookup);
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
        co_await QCoro::sleepFor(std::chrono::milliseconds(100));
    }
}

// A cashier's pace: a search every second, one text many items hold and then one few do.
QCoro::Task<> searchMeanwhile(POSItemRepository &repository, int itemCount, const bool &stop, std::vector<double> &common,
                              std::vector<double> &rare)
{
    const QList<LocalizedObject> groups = allGroups();
    for (int run = 0; !stop; ++run) {
        const bool isCommon = run % 2 == 0;
        QElapsedTimer timer;
        timer.start();
        auto search = repository.searchItems(20, standard(isCommon ? QStringLiteral("amoxi") : batchId(itemCount / 2 + run, 1).toLower()),
                                             true, 0, groups, POSItemRepository::standardSearch);
        co_await std::move(search);
        (isCommon ? common : rare).push_back(double(timer.nsecsElapsed()) / 1e6);
        co_await QCoro::sleepFor(std::chrono::seconds(1));
    }
}

QString figures(const std::vector<double> &millis)
{
    if (millis.empty())
        return QStringLiteral("none");
    const Percentiles p = percentiles(millis);
    return QStringLiteral("%1 of them, p50 %2 ms, p95 %3 ms, longest %4 ms")
        .arg(millis.size())
        .arg(p.p50)
        .arg(p.p95)
        .arg(*std::ranges::max_element(millis));
}

// How long after the open the index holds every item (the store's own figure says so), and how long
// until the earlier index is cleared.
QCoro::Task<std::pair<double, double>> catchUpSeconds(const std::shared_ptr<POSDatabase> &database, const QElapsedTimer &sinceOpen)
{
    while (database->itemSearchIndexProgress() < 1)
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    const double complete = double(sinceOpen.elapsed()) / 1000.0;
    co_await caughtUp(*database);
    co_return std::pair{complete, double(sinceOpen.elapsed()) / 1000.0};
}

// The first open of a store an older version left, beside building the same index in plain SQLite in
// one transaction: once with nothing else to do, once with a scanner and a cashier at work meanwhile.
QCoro::Task<> timeOlderStore(const QString &folder, const QString &path, int itemCount, QTextStream &out)
{
    co_await makeOlder(path);
    const QString copy = folder + QStringLiteral("/POS-copy.db");
    QFile::copy(path, copy);
    const double plain = plainRebuildSeconds(copy);
    QFile::remove(copy);

    QFile::copy(path, copy);
    QElapsedTimer timer;
    timer.start();
    std::pair<double, double> idle;
    qint64 idleOpenMillis = 0;
    {
        const auto database = co_await POSDatabase::open(copy);
        idleOpenMillis = timer.elapsed();
        timer.restart();
        idle = co_await catchUpSeconds(database, timer);
    }
    QFile::remove(copy);

    timer.restart();
    const auto database = co_await POSDatabase::open(path);
    const qint64 openMillis = timer.elapsed();
    timer.restart();
    POSItemRepository repository(database);
    bool stop = false;
    std::vector<double> scans;
    std::vector<double> common;
    std::vector<double> rare;
    QCoro::Task<> scanning = scanMeanwhile(repository, itemCount, stop, scans);
    QCoro::Task<> searching = searchMeanwhile(repository, itemCount, stop, common, rare);
    const std::pair<double, double> busy = co_await catchUpSeconds(database, timer);
    stop = true;
    co_await std::move(scanning);
    co_await std::move(searching);

    out << "Older store of " << itemCount << " items, without this version's search index (the previous version's in its place): "
        << "first open " << openMillis << " ms (" << idleOpenMillis << " ms for a copy, which the store checks whole as a file "
        << "it did not close); with nothing else to do the index caught up " << idle.first
        << " s after the open, beside " << plain << " s for the same build in plain SQLite in one transaction (no slower: "
        << verdict(idle.first, plain * 1.0001) << "), and the earlier index was cleared " << idle.second
        << " s after the open" << Qt::endl;
    out << "  with a scanner and a cashier at work: the index caught up " << busy.first
        << " s after it, the earlier index cleared " << busy.second << " s after it" << Qt::endl;
    out << "  meanwhile barcode lookups every 100 ms: " << figures(scans) << " (target p95 < 2 ms: "
        << verdict(percentiles(scans).p95, 2) << ")" << Qt::endl;
    out << "  meanwhile searches of a common word, every 2 s: " << figures(common) << Qt::endl;
    out << "  meanwhile searches of a batch number, every 2 s (the items are read in code order while the sales screen "
           "says the catalogue is being prepared): "
        << figures(rare) << Qt::endl;
}

QCoro::Task<int> run(const QString &folder, int large, QTextStream &out)
{
    const int small = large / 10;

    double plainRate = 0;
    {
        const auto plain = co_await POSDatabase::open(folder + QStringLiteral("/POS-plain.db"));
        QElapsedTimer timer;
        timer.start();
        co_await plain->run([large](SqlConnection &connection) { storePlain(connection.handle(), large); });
        const double seconds = double(timer.elapsed()) / 1000.0;
        plainRate = large / seconds;
        out << "Plain prepared inserts: " << large << " items with their rows in " << seconds << " s, "
            << qRound(plainRate) << " items per second" << Qt::endl;
    }

    const QString path = folder + QStringLiteral("/POS-bench.db");
    {
        const auto database = co_await POSDatabase::open(path);
        POSItemRepository repository(database);
        QElapsedTimer timer;
        timer.start();
        co_await storeThroughRepository(repository, 0, small);
        const qint64 smallMillis = timer.elapsed();
        co_await caughtUp(*database);
        out << "Repository: " << small << " items with their rows in " << double(smallMillis) / 1000.0
            << " s; the search index held them " << double(timer.elapsed() - smallMillis) / 1000.0 << " s later" << Qt::endl;
        co_await timeSearches(*database, repository, small, out);
        co_await timeBarcodes(*database, repository, small, out);

        timer.restart();
        co_await storeThroughRepository(repository, small, large - small);
        const double seconds = double(smallMillis + timer.elapsed()) / 1000.0;
        const qint64 storedMillis = timer.elapsed();
        co_await caughtUp(*database);
        out << "Repository: " << large << " items with their rows in " << seconds << " s, " << qRound(large / seconds)
            << " items per second, " << qRound(100 * large / seconds / plainRate) << "% of the plain loop's rate (target at "
            << "least 50%: " << verdict(large / seconds / plainRate, 0.5, false) << "); the search index held them "
            << double(timer.elapsed() - storedMillis) / 1000.0 << " s later" << Qt::endl;
        co_await timeSearches(*database, repository, large, out);
        co_await timeBarcodes(*database, repository, large, out);

        // Storing the same catalogue again goes through the update path of every upsert.
        timer.restart();
        co_await storeThroughRepository(repository, 0, large);
        const double again = double(timer.elapsed()) / 1000.0;
        out << "Repository, same catalogue again: " << again << " s, " << qRound(large / again) << " items per second ("
            << "first download " << seconds << " s; no slower: " << verdict(again, seconds * 1.0001) << ")" << Qt::endl;
    }
    co_await timeOlderStore(folder, path, large, out);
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
    // The catalogue size may be given: a smaller one for a quicker run, 1,000,000 for the largest the
    // search is built for. The 16 ms of a search holds at every size; the other targets are for 100,000.
    bool isCount = true;
    const int items = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt(&isCount) : 100000;
    if (!isCount || items < 10) {
        QTextStream(stderr) << "Usage: pos_item_catalogue_bench [items, at least 10; 100000 unless given]" << Qt::endl;
        return 2;
    }
    return QCoro::waitFor(run(dir.path(), items, out));
}
