// Downloads a pharmacy catalogue shaped like a real one (the tests' PharmacyCatalogue, 100,000 items
// unless a count is given) through the item repository as the master-data download writes it, beside
// a plain prepared-insert loop writing the same rows, and says how long after the download's last
// page the search index held every item. Then, at a tenth of the count and at the count, it times
// each kind of item search: texts drawn from the catalogue itself (1 to 12 characters, their case
// changed, from every field, on the first page and on page 50, pairs of a title and an ingredient,
// and texts no item holds), beside one plain statement over the item view with the same conditions,
// whose pages must be the search's; page 50 as a list reaches it, after the pages before it, and
// asked alone; and barcode lookups. Last it opens the store as an older version left it and times the
// search index's catch-up beside the same build in plain SQLite, and the searches and barcode lookups
// of a cashier and a scanner meanwhile.

#include "bench_support.h"
#include "pos_v3/database/pharmacy_catalogue.h"
#include "pos_v3/database/pos_database.h"
#include "pos_v3/database/pos_database_opening.h"
#include "pos_v3/database/pos_item_search_index.h"
#include "pos_v3/database/search_fold.h"
#include "pos_v3/database/search_input.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>

#include <QCoroTask>
#include <QCoroTimer>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>

namespace {

using Random = PharmacyCatalogue::Random;

constexpr int pageSize = 20;
// Page 50.
constexpr int deepOffset = 49 * pageSize;
// Each text of a kind is searched this often; the kind's figures are over all of them.
constexpr int rounds = 2;
constexpr int textsPerKind = 20;

const QStringList standardColumns{"id", "title", "batchNumber", "itemGroupId", "serialNumber", "barcode", "description"};
const QStringList advancedColumns{"id", "title", "batchNumber", "itemGroupId", "serialNumber", "description",
                                  "drugActiveIngredient"};

QList<LocalizedObject> allGroups()
{
    QList<LocalizedObject> groups;
    for (const QString &group : PharmacyCatalogue::groupIds())
        groups.append(LocalizedObject(group, QString()));
    return groups;
}

// The same rows with one prepared insert per table and one transaction per page: the floor for this machine.
void storePlain(SQLite::Database &database, PharmacyCatalogue catalogue, int count)
{
    SQLite::Statement item(database, "INSERT INTO POSItemEntity VALUES (?,?,?,?,?,NULL,NULL,NULL,?,?,?,?,?,NULL)");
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
    for (int start = 0; start < count; start += 1000) {
        std::vector<PharmacyCatalogue::Entry> rows;
        for (int entry = start; entry < std::min(count, start + 1000); ++entry)
            rows.push_back(catalogue.next());
        SQLite::Transaction transaction(database);
        for (const PharmacyCatalogue::Entry &entry : rows) {
            const POSItem &i = entry.item;
            run(item, {text(item, *i.id), text(item, *i.title), text(item, *i.itemGroup.id), number(item, i.isBatchRequired),
                       number(item, i.isSerialRequired), number(item, i.maxAllowedDiscountPercent), number(item, i.priceListRate),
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
        for (const PharmacyCatalogue::Entry &entry : rows) {
            for (const ItemPrice &p : entry.prices)
                run(price, {text(price, p.itemCode), number(price, p.priceListRate), text(price, p.priceList),
                            text(price, p.currency), optionalText(price, p.batchNumber), optionalText(price, p.uom),
                            text(price, p.id)});
            for (const POSBatch &b : entry.batches)
                run(batch, {text(batch, b.batchId), text(batch, b.itemCode), optionalText(batch, b.productionDate),
                            optionalText(batch, b.expiryDate), number(batch, b.batchQty)});
            for (const POSSerial &s : entry.serials)
                run(serial, {text(serial, s.serialNumber), text(serial, s.itemCode), optionalText(serial, s.batchNumber),
                             text(serial, s.status)});
        }
        transaction.commit();
    }
}

struct Percentiles
{
    double p50 = 0;
    double p95 = 0;
    double most = 0;
};

Percentiles percentiles(std::vector<double> millis)
{
    if (millis.empty())
        return {};
    std::ranges::sort(millis);
    const auto at = [&millis](double share) { return millis.at(std::size_t(share * double(millis.size() - 1))); };
    return {at(0.5), at(0.95), millis.back()};
}

// "met", or by how much the figure misses its target.
QString verdict(double value, double target, bool atMost = true)
{
    if (atMost ? value < target : value >= target)
        return QStringLiteral("met");
    return QStringLiteral("missed by %1%").arg(qRound(100.0 * (atMost ? value / target - 1 : 1 - value / target)));
}

struct Query
{
    QList<Filter> filters;
    bool advanced = false;
    int offset = 0;
};

struct Kind
{
    QString name;
    std::vector<Query> queries;
};

// A page as a list: each item's code, with its matched batch or serial number.
QString described(const QString &code, const std::optional<QMap<QString, QString>> &matched)
{
    return matched && !matched->isEmpty() ? code + QLatin1Char(' ') + matched->firstKey() + QLatin1Char('=') + matched->first()
                                          : code;
}

// The search as one statement over the item view: its conditions, one row per item code, the page.
QStringList overTheView(SqlConnection &connection, const Query &query, const QList<LocalizedObject> &groups)
{
    SqlParams params;
    const auto bind = [&params](SqlValue value) {
        params.push_back(std::move(value));
        return QStringLiteral("?%1").arg(params.size());
    };
    QStringList groupPlaceholders;
    for (const LocalizedObject &group : groups)
        groupPlaceholders << bind(*group.id);
    QStringList conditions{QStringLiteral("itemGroupId IN (%1)").arg(groupPlaceholders.join(QLatin1Char(','))),
                           QStringLiteral("(status = 'Active' OR status IS NULL)"),
                           QStringLiteral("(expiryDate IS NULL OR expiryDate >= Date())"), QStringLiteral("quantity > 0.0")};
    QStringList matches;
    for (const Filter &filter : query.filters) {
        const QString value = SearchInput::likeLiteral(SearchFold::folded(filter.value));
        const QString match = QStringLiteral("vendora_fold(%1) LIKE '%' || %2 || '%' ESCAPE '\\'").arg(filter.column, bind(value));
        matches << (query.advanced && filter.value.isEmpty() ? QStringLiteral("(%1 OR %2 IS NULL)").arg(match, filter.column) : match);
    }
    if (!matches.isEmpty())
        conditions << QLatin1Char('(') + matches.join(query.advanced ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + QLatin1Char(')');
    const QString sql = QStringLiteral("SELECT * FROM POSItemView WHERE %1 GROUP BY id ORDER BY id LIMIT %2 OFFSET %3")
                            .arg(conditions.join(QStringLiteral(" AND ")), bind(pageSize), bind(query.offset));
    QStringList page;
    for (const POSItemView &row : connection.query<POSItemView>(sql, params)) {
        QMap<QString, QString> matched;
        POSItemRepository::setMatchedFields(query.filters, row, matched);
        page << described(row.id, matched);
    }
    return page;
}

QList<Filter> standard(const QString &text)
{
    QList<Filter> filters;
    for (const QString &column : standardColumns)
        filters.append(Filter{column, text});
    return filters;
}

// The advanced form with the given fields filled.
QList<Filter> advanced(const QMap<QString, QString> &values)
{
    QList<Filter> filters;
    for (const QString &column : advancedColumns)
        filters.append(Filter{column, values.value(column)});
    return filters;
}

// Texts of the catalogue to search for: a few thousand items' texts by column, and pairs of an item's
// title and one of its ingredients.
struct Drawn
{
    std::map<QString, QStringList> byColumn;
    QList<std::pair<QString, QString>> titleAndIngredient;
    QStringList barcodes;
};

Drawn draw(PharmacyCatalogue catalogue, int count)
{
    Drawn drawn;
    Random random{quint64(count)};
    const int keepOneIn = std::max(1, count / 3000);
    for (int entry = 0; entry < count; ++entry) {
        const PharmacyCatalogue::Entry next = catalogue.next();
        if (random.below(keepOneIn) != 0)
            continue;
        for (const auto &[column, text] : PharmacyCatalogue::texts(next)) {
            if (!text.isEmpty())
                drawn.byColumn[column] << text;
        }
        if (next.item.drugInfo && !next.item.drugInfo->activeIngredients.isEmpty())
            drawn.titleAndIngredient.append({*next.item.title, random.pick(next.item.drugInfo->activeIngredients)});
        drawn.barcodes += next.item.barcodes;
    }
    return drawn;
}

// Lengths of typed texts: a letter or two, a short word, a longer part.
struct Lengths
{
    const char *name;
    int from;
    int to;
};
constexpr std::array<Lengths, 3> lengthClasses{{{"1-2 chars", 1, 2}, {"3-5 chars", 3, 5}, {"6-12 chars", 6, 12}}};

std::vector<Kind> kindsOf(const Drawn &drawn, int count)
{
    Random random{quint64(count) * 7 + 1};
    std::vector<Kind> kinds;
    const auto typed = [&random](const QString &text, const Lengths &lengths) {
        return PharmacyCatalogue::typedPart(text, lengths.from + random.below(lengths.to - lengths.from + 1), random);
    };
    for (const int offset : {0, deepOffset}) {
        const QString page = offset == 0 ? QStringLiteral("page 1") : QStringLiteral("page 50");
        kinds.push_back({QStringLiteral("browse, %1").arg(page), std::vector<Query>(2, Query{{}, false, offset})});
        for (const bool isAdvanced : {false, true}) {
            for (const QString &column : isAdvanced ? advancedColumns : standardColumns) {
                const QStringList &values = drawn.byColumn.at(column);
                for (const Lengths &lengths : lengthClasses) {
                    Kind kind{QStringLiteral("%1 from %2, %3, %4")
                                  .arg(isAdvanced ? QStringLiteral("advanced") : QStringLiteral("standard"), column,
                                       QLatin1String(lengths.name), page),
                              {}};
                    for (int text = 0; text < textsPerKind; ++text) {
                        const QString value = typed(random.pick(values), lengths);
                        kind.queries.push_back({isAdvanced ? advanced({{column, value}}) : standard(value), isAdvanced, offset});
                    }
                    kinds.push_back(std::move(kind));
                }
            }
        }
        for (const Lengths &lengths : lengthClasses) {
            Kind kind{QStringLiteral("advanced title and ingredient, %1, %2").arg(QLatin1String(lengths.name), page), {}};
            for (int text = 0; text < textsPerKind; ++text) {
                const auto &[title, ingredient] = random.pick(drawn.titleAndIngredient);
                kind.queries.push_back(
                    {advanced({{QStringLiteral("title"), typed(title, lengths)}, {QStringLiteral("drugActiveIngredient"), typed(ingredient, lengths)}}),
                     true, offset});
            }
            kinds.push_back(std::move(kind));
        }
    }
    // Texts no item holds, in a script the catalogue does not use.
    const QStringList missing{"Ж", "жщ", "Щит", "мазь", "крем для рук", "漢", "漢字", "ЖЖЖЖЖЖЖЖЖЖЖЖ"};
    Kind standardMissing{QStringLiteral("standard, no item holds it"), {}};
    Kind advancedMissing{QStringLiteral("advanced ingredient, no item holds it"), {}};
    for (const QString &text : missing) {
        standardMissing.queries.push_back({standard(text), false, 0});
        advancedMissing.queries.push_back({advanced({{QStringLiteral("drugActiveIngredient"), text}}), true, 0});
    }
    kinds.push_back(std::move(standardMissing));
    kinds.push_back(std::move(advancedMissing));
    return kinds;
}

QCoro::Task<QStringList> searched(POSItemRepository &repository, const Query &query, const QList<LocalizedObject> &groups)
{
    QStringList page;
    for (const SearchItemResult &result :
         co_await repository.searchItems(pageSize, query.filters, true, query.offset, groups,
                                         query.advanced ? POSItemRepository::advancedSearch : POSItemRepository::standardSearch))
        page << described(*result.item.id, result.matchedFields);
    co_return page;
}

// A write that changes nothing stored: the store forgets where earlier pages of its searches ended.
QCoro::Task<> forgetPages(POSDatabase &database)
{
    co_await database.run([](SqlConnection &connection) {
        connection.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS bench_forget (x)"));
        connection.execute(QStringLiteral("INSERT INTO bench_forget VALUES (1)"));
    });
}

// A deep page as a list reaches it: after every page before it. The pages before are not timed.
QCoro::Task<> scrollTo(POSItemRepository &repository, const Query &query, const QList<LocalizedObject> &groups)
{
    for (int offset = 0; offset < query.offset; offset += pageSize) {
        Query before = query;
        before.offset = offset;
        co_await searched(repository, before, groups);
    }
}

QCoro::Task<> timeSearches(POSDatabase &database, POSItemRepository &repository, const std::vector<Kind> &kinds, int itemCount,
                           QTextStream &out)
{
    const QList<LocalizedObject> groups = allGroups();
    // At a million items a plain statement over the view takes seconds: one text of each kind then.
    const int plainTexts = itemCount > 200000 ? 1 : 3;
    double worst = 0;
    QString worstName;
    int met = 0;
    int differing = 0;
    std::vector<double> all;
    for (const Kind &kind : kinds) {
        std::vector<double> millis;
        std::vector<double> alone;
        std::vector<qsizetype> found;
        std::vector<QStringList> pages;
        for (int round = 0; round < rounds; ++round) {
            for (const Query &query : kind.queries) {
                if (query.offset > 0) {
                    co_await forgetPages(database);
                    QElapsedTimer timer;
                    timer.start();
                    co_await searched(repository, query, groups);
                    alone.push_back(double(timer.nsecsElapsed()) / 1e6);
                    co_await scrollTo(repository, query, groups);
                }
                QElapsedTimer timer;
                timer.start();
                QStringList page = co_await searched(repository, query, groups);
                millis.push_back(double(timer.nsecsElapsed()) / 1e6);
                found.push_back(page.size());
                if (round == 0)
                    pages.push_back(std::move(page));
            }
        }
        std::vector<double> plain;
        for (int text = 0; text < std::min<int>(plainTexts, int(kind.queries.size())); ++text) {
            const Query query = kind.queries.at(std::size_t(text));
            QElapsedTimer timer;
            timer.start();
            auto reading = database.run([query, groups](SqlConnection &connection) { return overTheView(connection, query, groups); });
            const QStringList page = co_await std::move(reading);
            plain.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (page != pages.at(std::size_t(text))) {
                ++differing;
                out << "  DIFFERS: " << kind.name << " \"" << (query.filters.isEmpty() ? QString() : query.filters.value(query.advanced ? 1 : 0).value)
                    << "\": search " << pages.at(std::size_t(text)).join(QLatin1Char(',')) << " / view " << page.join(QLatin1Char(','))
                    << Qt::endl;
            }
        }
        const Percentiles p = percentiles(millis);
        const Percentiles pp = percentiles(plain);
        all.insert(all.end(), millis.begin(), millis.end());
        if (p.p95 > worst) {
            worst = p.p95;
            worstName = kind.name;
        }
        met += p.p95 < 16 ? 1 : 0;
        std::ranges::sort(found);
        out << "  " << itemCount << " items, " << kind.name << ": " << kind.queries.size() << " texts, found " << found.front() << "-"
            << found.back() << " a page; p50 " << p.p50 << " ms, p95 " << p.p95 << " ms, longest " << p.most << " ms ("
            << verdict(p.p95, 16) << " for 16 ms)";
        if (!alone.empty()) {
            const Percentiles pa = percentiles(alone);
            out << " as the list reaches it after the pages before; asked alone, with no page before it: p50 " << pa.p50 << " ms, p95 "
                << pa.p95 << " ms";
        }
        out << "; plain statement over the view: p50 " << pp.p50 << " ms" << Qt::endl;
    }
    const Percentiles p = percentiles(all);
    out << "Item search at " << itemCount << " items, " << kinds.size() << " kinds of page: p50 " << p.p50 << " ms, p95 " << p.p95
        << " ms; " << met << " kinds under 16 ms p95; the slowest kind's p95 " << worst << " ms (" << worstName
        << "; every kind under 16 ms: " << verdict(worst, 16) << "); pages differing from the plain statement's: " << differing
        << Qt::endl;
}

QCoro::Task<> timeBarcodes(POSDatabase &database, POSItemRepository &repository, const QStringList &barcodes, int itemCount,
                           QTextStream &out)
{
    Random random{7};
    std::vector<double> millis;
    QStringList codes;
    for (int run = 0; run < 400; ++run) {
        const QString code = random.pick(barcodes);
        codes << code;
        QElapsedTimer timer;
        timer.start();
        const auto item = co_await repository.tryFindByBarcode(code);
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!item)
            out << "missing item for barcode " << code << Qt::endl;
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
        for (const QString &code : codes) {
            QElapsedTimer timer;
            timer.start();
            std::string itemCode;
            for (SQLite::Statement &read : reads) {
                read.bind(1, itemCode.empty() ? code.toStdString() : itemCode);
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
    const Percentiles pp = percentiles(co_await std::move(timing));
    const Percentiles p = percentiles(millis);
    out << "Barcode lookup at " << itemCount << " items: p50 " << p.p50 << " ms, p95 " << p.p95
        << " ms (target p95 < 2 ms: " << verdict(p.p95, 2) << "); plain SQLite, the same six reads: p50 " << pp.p50
        << " ms, p95 " << pp.p95 << " ms" << Qt::endl;
}

// Until the search index holds every item (it reads what was written in the same transaction, and in
// the background what it could not) and has merged what the writes added.
QCoro::Task<> caughtUp(const POSDatabase &database)
{
    while (database.isCatchingUpItemSearchIndex() || database.isMergingItemSearchIndex() || database.itemSearchIndexProgress() < 1)
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
}

// Downloads the next `count` items and prints how long it took and how long after the last page
// the search index held every item.
QCoro::Task<double> downloaded(POSDatabase &database, POSItemRepository &repository, PharmacyCatalogue &catalogue, int count,
                               int stored, double plainRate, QTextStream &out)
{
    QElapsedTimer timer;
    timer.start();
    co_await catalogue.download(repository, count);
    const double seconds = double(timer.elapsed()) / 1000.0;
    timer.restart();
    while (database.itemSearchIndexProgress() < 1)
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    const double held = double(timer.elapsed()) / 1000.0;
    co_await caughtUp(database);
    out << "Repository: " << count << " items with their prices, batches and serials downloaded into a store of " << stored
        << " in " << seconds << " s, " << qRound(count / seconds) << " items per second, " << qRound(100 * count / seconds / plainRate)
        << "% of the plain loop's rate; the search index held every item " << held << " s after the last page, and had merged "
        << "what the pages added " << double(timer.elapsed()) / 1000.0 << " s after it" << Qt::endl;
    co_return seconds;
}

// The store as an older version left it: without this version's search index, and with the
// previous trigram index of the items' texts and barcodes in its place, still noting writes.
QCoro::Task<> makeOlder(const QString &path)
{
    const auto database = co_await POSDatabase::open(path);
    co_await caughtUp(*database);
    auto stripping = database->run([](SqlConnection &connection) {
        connection.transaction([](SqlConnection &inTransaction) {
            for (const QString &trigger : inTransaction.queryTexts(QStringLiteral(
                     "SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'vendora\\_item\\_folds%' ESCAPE '\\'")))
                inTransaction.execute(QStringLiteral("DROP TRIGGER `%1`").arg(trigger));
            for (const char *table : {"vendora_item_folds", "vendora_item_folds_texts", "vendora_item_folds_noted",
                                      "vendora_item_folds_building"})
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

// What is timed while the index catches up, by how far it has come: each figure goes to the quarter
// of the catch-up it was taken in.
struct ByProgress
{
    std::array<std::vector<double>, 4> quarters;

    void add(double progress, double millis) { quarters[std::size_t(std::clamp(int(progress * 4), 0, 3))].push_back(millis); }
    [[nodiscard]] std::vector<double> all() const
    {
        std::vector<double> every;
        for (const auto &quarter : quarters)
            every.insert(every.end(), quarter.begin(), quarter.end());
        return every;
    }
};

QString figures(const std::vector<double> &millis)
{
    if (millis.empty())
        return QStringLiteral("none");
    const Percentiles p = percentiles(millis);
    return QStringLiteral("%1, p50 %2 ms, p95 %3 ms, longest %4 ms").arg(millis.size()).arg(p.p50).arg(p.p95).arg(p.most);
}

QString figures(const ByProgress &timed)
{
    QString text = figures(timed.all());
    for (std::size_t quarter = 0; quarter < 4; ++quarter)
        text += QStringLiteral("\n    while %1-%2% read: %3").arg(quarter * 25).arg(quarter * 25 + 25).arg(figures(timed.quarters[quarter]));
    return text;
}

// A scanner's pace: a barcode every 100 ms until told to stop.
QCoro::Task<> scanMeanwhile(POSDatabase &database, POSItemRepository &repository, const QStringList &barcodes, const bool &stop,
                            ByProgress &millis)
{
    Random random{11};
    while (!stop) {
        const double progress = database.itemSearchIndexProgress();
        QElapsedTimer timer;
        timer.start();
        // Named first: GCC 12 destroys a temporary argument of a co_await expression twice.
        auto lookup = repository.tryFindByBarcode(random.pick(barcodes));
        co_await std::move(lookup);
        millis.add(progress, double(timer.nsecsElapsed()) / 1e6);
        co_await QCoro::sleepFor(std::chrono::milliseconds(100));
    }
}

// A cashier's pace: a search a second, the kinds of page in turn.
QCoro::Task<> searchMeanwhile(POSDatabase &database, POSItemRepository &repository, const std::vector<Kind> &kinds, const bool &stop,
                              ByProgress &millis)
{
    const QList<LocalizedObject> groups = allGroups();
    Random random{13};
    while (!stop) {
        const Kind &kind = random.pick(kinds);
        const Query &query = random.pick(kind.queries);
        const double progress = database.itemSearchIndexProgress();
        QElapsedTimer timer;
        timer.start();
        auto search = searched(repository, query, groups);
        co_await std::move(search);
        millis.add(progress, double(timer.nsecsElapsed()) / 1e6);
        co_await QCoro::sleepFor(std::chrono::seconds(1));
    }
}

// How long after the open the index holds every item (the store's own figure says so), how long until
// the earlier index is cleared, and until the new one is merged.
struct CatchUpSeconds
{
    double complete = 0;
    double cleared = 0;
    double merged = 0;
};

QCoro::Task<CatchUpSeconds> catchUpSeconds(const std::shared_ptr<POSDatabase> &database, const QElapsedTimer &sinceOpen)
{
    CatchUpSeconds seconds;
    while (database->itemSearchIndexProgress() < 1)
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    seconds.complete = double(sinceOpen.elapsed()) / 1000.0;
    while (database->isCatchingUpItemSearchIndex())
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    seconds.cleared = double(sinceOpen.elapsed()) / 1000.0;
    co_await caughtUp(*database);
    seconds.merged = double(sinceOpen.elapsed()) / 1000.0;
    co_return seconds;
}

// The first open of a store an older version left, beside building the same index in plain SQLite in
// one transaction: once with nothing else to do, once with a scanner and a cashier at work meanwhile.
QCoro::Task<> timeOlderStore(const QString &folder, const QString &path, int itemCount, const std::vector<Kind> &kinds,
                             const QStringList &barcodes, QTextStream &out)
{
    co_await makeOlder(path);
    const QString copy = folder + QStringLiteral("/POS-copy.db");
    QFile::copy(path, copy);
    const double plain = plainRebuildSeconds(copy);
    QFile::remove(copy);

    QFile::copy(path, copy);
    QElapsedTimer timer;
    timer.start();
    CatchUpSeconds idle;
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
    ByProgress scans;
    ByProgress searches;
    QCoro::Task<> scanning = scanMeanwhile(*database, repository, barcodes, stop, scans);
    QCoro::Task<> searching = searchMeanwhile(*database, repository, kinds, stop, searches);
    const CatchUpSeconds busy = co_await catchUpSeconds(database, timer);
    stop = true;
    co_await std::move(scanning);
    co_await std::move(searching);

    out << "Older store of " << itemCount << " items, without this version's search index (an earlier one in its place): "
        << "first open " << openMillis << " ms (" << idleOpenMillis << " ms for a copy, which the store checks whole as a file "
        << "it did not close); with nothing else to do the index caught up " << idle.complete
        << " s after the open, beside " << plain << " s for the same build in plain SQLite in one transaction (no slower: "
        << verdict(idle.complete, plain * 1.0001) << "), the earlier index was cleared " << idle.cleared
        << " s and the new one merged " << idle.merged << " s after the open" << Qt::endl;
    out << "  with a scanner and a cashier at work: the index caught up " << busy.complete << " s after it, the earlier index "
        << "cleared " << busy.cleared << " s and the new one merged " << busy.merged << " s after it" << Qt::endl;
    out << "  meanwhile barcode lookups every 100 ms (target p95 < 2 ms: " << verdict(percentiles(scans.all()).p95, 2)
        << "): " << figures(scans) << Qt::endl;
    out << "  meanwhile searches, one a second, of the kinds above (target p95 < 100 ms: "
        << verdict(percentiles(searches.all()).p95, 100) << "): " << figures(searches) << Qt::endl;
}

QCoro::Task<int> run(const QString &folder, int large, QTextStream &out)
{
    const int small = large / 10;
    out << "Load before: " << BenchSupport::loadAverage() << Qt::endl;

    double plainRate = 0;
    {
        const auto plain = co_await POSDatabase::open(folder + QStringLiteral("/POS-plain.db"));
        QElapsedTimer timer;
        timer.start();
        co_await plain->run([large](SqlConnection &connection) { storePlain(connection.handle(), PharmacyCatalogue(), large); });
        const double seconds = double(timer.elapsed()) / 1000.0;
        plainRate = large / seconds;
        out << "Plain prepared inserts: " << large << " items with their rows in " << seconds << " s, " << qRound(plainRate)
            << " items per second" << Qt::endl;
    }
    QFile::remove(folder + QStringLiteral("/POS-plain.db"));

    const QString path = folder + QStringLiteral("/POS-bench.db");
    const Drawn smallTexts = draw(PharmacyCatalogue(), small);
    const Drawn largeTexts = draw(PharmacyCatalogue(), large);
    const std::vector<Kind> largeKinds = kindsOf(largeTexts, large);
    {
        const auto database = co_await POSDatabase::open(path);
        POSItemRepository repository(database);
        PharmacyCatalogue catalogue;
        const double smallSeconds = co_await downloaded(*database, repository, catalogue, small, 0, plainRate, out);
        co_await timeSearches(*database, repository, kindsOf(smallTexts, small), small, out);
        co_await timeBarcodes(*database, repository, smallTexts.barcodes, small, out);

        const double largeSeconds = co_await downloaded(*database, repository, catalogue, large - small, small, plainRate, out);
        const double seconds = smallSeconds + largeSeconds;
        out << "Repository: " << large << " items in " << seconds << " s in all, " << qRound(large / seconds) << " items per second, "
            << qRound(100 * large / seconds / plainRate) << "% of the plain loop's rate; store file "
            << QFileInfo(path).size() / 1000000 << " MB, its log " << QFileInfo(path + QStringLiteral("-wal")).size() / 1000000
            << " MB" << Qt::endl;
        co_await timeSearches(*database, repository, largeKinds, large, out);
        co_await timeBarcodes(*database, repository, largeTexts.barcodes, large, out);

        // Storing the same catalogue again goes through the update path of every upsert.
        PharmacyCatalogue again;
        QElapsedTimer timer;
        timer.start();
        co_await again.download(repository, large);
        const double twice = double(timer.elapsed()) / 1000.0;
        out << "Repository, same catalogue again: " << twice << " s, " << qRound(large / twice) << " items per second ("
            << "first download " << seconds << " s; no slower: " << verdict(twice, seconds * 1.0001) << ")" << Qt::endl;
    }
    co_await timeOlderStore(folder, path, large, largeKinds, largeTexts.barcodes, out);
    out << "Load after: " << BenchSupport::loadAverage() << Qt::endl;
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
    // search is built for. The 16 ms of a search holds at every size.
    bool isCount = true;
    const int items = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt(&isCount) : 100000;
    if (!isCount || items < 1000) {
        QTextStream(stderr) << "Usage: pos_item_catalogue_bench [items, at least 1000; 100000 unless given]" << Qt::endl;
        return 2;
    }
    return QCoro::waitFor(run(dir.path(), items, out));
}
