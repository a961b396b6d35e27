#include "pos_item_repository.h"

#include "pos_v3/database/daos/drug_info_dao.h"
#include "pos_v3/database/daos/item_tax_dao.h"
#include "pos_v3/database/daos/pos_drug_item_active_ingredient_dao.h"
#include "pos_v3/database/daos/pos_item_barcode_dao.h"
#include "pos_v3/database/daos/pos_item_batch_dao.h"
#include "pos_v3/database/daos/pos_item_dao.h"
#include "pos_v3/database/daos/pos_item_price_dao.h"
#include "pos_v3/database/daos/pos_item_serial_dao.h"
#include "pos_v3/database/daos/pos_item_unit_of_measurement_dao.h"
#include "pos_v3/database/list_to_map.h"
#include "pos_v3/database/pos_item_rows.h"
#include "pos_v3/database/pos_item_search_index.h"
#include "pos_v3/database/pos_unsent_stock.h"
#include "pos_v3/database/search_input.h"

#include <SQLiteCpp/Exception.h>

#include <functional>
#include <map>
#include <ranges>
#include <stdexcept>

namespace {

// The search statement with every value bound; filter columns are checked against the view's columns first.
struct ItemSearch
{
    QString sql;
    SqlParams params;
};

// Where each column of the item view comes from. The view holds one row per combination of an item's
// batches, serials, barcodes and ingredients; the search looks for items instead, table by table.
enum class Source { Item, Batch, Serial, Barcode, Ingredient };

struct ViewColumn
{
    const char *name;
    Source source;
    const char *column;
};

constexpr ViewColumn viewColumns[] = {
    {"id", Source::Item, "itemCode"},
    {"title", Source::Item, "itemTitle"},
    {"quantity", Source::Item, "quantity"},
    {"description", Source::Item, "description"},
    {"batchNumber", Source::Batch, "batchId"},
    {"itemGroupId", Source::Item, "itemGroupId"},
    {"serialNumber", Source::Serial, "serialNumber"},
    {"drugActiveIngredient", Source::Ingredient, "drugActiveIngredient"},
    {"status", Source::Serial, "status"},
    {"expiryDate", Source::Batch, "expiryDate"},
    {"barcode", Source::Barcode, "barcode"},
};

struct ChildTable
{
    Source source;
    const char *table;
    // The view's test on this table's rows; an item without such rows passes it.
    const char *passes;
};

constexpr ChildTable childTables[] = {
    {Source::Batch, "POSItemBatchEntity", "(t.expiryDate IS NULL OR t.expiryDate >= Date())"},
    {Source::Serial, "POSItemSerialEntity", "(t.status = 'Active' OR t.status IS NULL)"},
    {Source::Barcode, "POSItemBarcodeEntity", nullptr},
    {Source::Ingredient, "POSDrugItemActiveIngredientEntity", nullptr},
};

// A return takes back what was sold: its serials are those no longer active.
constexpr ChildTable soldSerials{Source::Serial, "POSItemSerialEntity", "t.status <> 'Active'"};

// The child tables with the serials of the use.
std::vector<ChildTable> childTablesFor(SerialUse use)
{
    std::vector<ChildTable> tables(std::begin(childTables), std::end(childTables));
    if (use == SerialUse::Return)
        std::ranges::replace_if(tables, [](const ChildTable &child) { return child.source == Source::Serial; }, soldSerials);
    return tables;
}

const ViewColumn &viewColumn(const QString &name)
{
    for (const ViewColumn &column : viewColumns) {
        if (name == QLatin1String(column.name))
            return column;
    }
    throw std::invalid_argument("The item search cannot filter on \"" + name.toStdString() + "\".");
}

// One filter's test on an expression: a substring of any letter case; in advanced mode an empty
// value also lets an absent one through.
QString filterMatch(const QString &expression, const QString &placeholder, bool advanced, bool emptyValue)
{
    const QString match = QStringLiteral("%1 LIKE '%' || %2 || '%' ESCAPE '\\'").arg(expression, placeholder);
    return advanced && emptyValue ? QStringLiteral("(%1 OR %2 IS NULL)").arg(match, expression) : match;
}

QString joined(const QStringList &parts, bool advanced)
{
    return parts.join(advanced ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
}

struct BoundFilter
{
    const ViewColumn *column;
    QString placeholder;
    // The value lower-cased, as the trigram index is asked for it.
    QString text;
};

QString tableOf(Source source)
{
    for (const ChildTable &child : childTables) {
        if (child.source == source)
            return QLatin1String(child.table);
    }
    return QStringLiteral("POSItemEntity");
}

// Past this many rows that may hold the texts, reading items in code order fills a page sooner than
// reading every one of those rows first.
constexpr qint64 lookupLimit = 5000;
// Past this many stored ingredients holding a text, the items' index is not asked for them all.
constexpr qint64 ingredientKeyLimit = 64;

// The trigram index's answer for the filters on one table: the lookup, and how many of the table's
// rows fit it, counted up to one past the limit.
struct TableLookup
{
    QString lookup;
    qint64 rows = 0;
};

struct Lookups
{
    std::map<Source, TableLookup> tables;
    // An advanced filter whose text no stored value holds: nothing can be found.
    bool nothingFits = false;
};

// Looks the filters' texts up, table by table. In standard mode only when every filter can be looked
// up: one that cannot may match any row. In advanced mode every filter with a text the index holds,
// an ingredient by the keys of the stored ingredients that hold its text, with the item's own
// texts: the rows that fit them all are among those that fit these.
Lookups lookUp(SqlConnection &connection, const QList<BoundFilter> &filters, bool advanced)
{
    std::map<Source, QList<std::pair<QString, QStringList>>> columnsByText;
    QStringList ingredientLookups;
    Lookups lookups;
    for (const BoundFilter &filter : filters) {
        if (advanced && filter.column->source == Source::Ingredient && !filter.text.isEmpty()) {
            const QStringList keys = POSItemSearchIndex::ingredientKeys(connection, SearchInput::likeLiteral(filter.text),
                                                                        ingredientKeyLimit + 1);
            if (keys.isEmpty()) {
                lookups.nothingFits = true;
                return lookups;
            }
            if (keys.size() <= ingredientKeyLimit)
                ingredientLookups << POSItemSearchIndex::ingredientLookup(keys);
            continue;
        }
        const QString table = tableOf(filter.column->source);
        const QString column = QLatin1String(filter.column->column);
        if (!POSItemSearchIndex::holds(table, column) || !POSItemSearchIndex::canLookUp(filter.text)) {
            if (!advanced)
                return {};
            continue;
        }
        auto &texts = columnsByText[filter.column->source];
        const auto same = std::ranges::find_if(texts, [&filter](const auto &entry) { return entry.first == filter.text; });
        if (same != texts.end())
            same->second << column;
        else
            texts.append({filter.text, {column}});
    }
    std::map<Source, QStringList> parts;
    for (const auto &[source, texts] : columnsByText) {
        for (const auto &[text, columns] : texts)
            parts[source] << POSItemSearchIndex::lookup(columns, text);
    }
    if (!ingredientLookups.isEmpty())
        parts[Source::Item] += ingredientLookups;
    for (const auto &[source, sourceParts] : parts) {
        const QString lookup = joined(sourceParts, advanced);
        lookups.tables[source] = {lookup, POSItemSearchIndex::countUpTo(connection, tableOf(source), lookup, lookupLimit + 1)};
    }
    return lookups;
}

// The tables whose looked-up item codes include every item the filters find, when there are few
// enough of them to read first; none when reading the items in code order is the quicker way.
QList<Source> candidateTables(const Lookups &lookups, bool advanced)
{
    if (lookups.tables.empty())
        return {};
    if (advanced) {
        const auto fewest = std::ranges::min_element(lookups.tables, {}, [](const auto &entry) { return entry.second.rows; });
        return fewest->second.rows <= lookupLimit ? QList<Source>{fewest->first} : QList<Source>{};
    }
    qint64 rows = 0;
    QList<Source> tables;
    for (const auto &[source, lookup] : lookups.tables) {
        rows += lookup.rows;
        tables << source;
    }
    return rows <= lookupLimit ? tables : QList<Source>{};
}

using Bind = std::function<QString(SqlValue)>;

// The item codes of the page. Item rows are read in code order; a child table's test is one lookup of
// the item's rows, or, for a filter, one pass over that table whose item codes are kept for the page
// (a lookup too when the index names a few candidates).
// An item has a view row satisfying every condition exactly when it passes these, table by table:
// the view pairs every batch with every serial, barcode and ingredient of the item.
QString pageOfItemCodes(const QList<BoundFilter> &filters, bool advanced, const Lookups &lookups,
                        const QList<Source> &candidateSources, bool indexed, const Bind &bind, const QString &groups,
                        bool hideUnavailableItems, SerialUse use, const QString &pageSize, const QString &offset)
{
    const std::vector<ChildTable> tables = childTablesFor(use);
    // In advanced mode an empty value holds for every row, present or absent: it tests nothing. Any
    // other value never holds for an absent one, so an item without rows of a table fails its filters.
    // An ingredient row fits when its value is one of the stored ingredients that fit.
    const auto matches = [&](Source source, const QString &prefix) {
        QStringList parts;
        for (const BoundFilter &filter : filters) {
            if (filter.column->source != source || (advanced && filter.text.isEmpty()))
                continue;
            const QString column = prefix + QLatin1String(filter.column->column);
            parts << (indexed && source == Source::Ingredient
                          ? QStringLiteral("%1 IN (%2)").arg(column, POSItemSearchIndex::ingredientsLike(filter.placeholder))
                          : filterMatch(column, filter.placeholder, false, false));
        }
        return parts;
    };
    // A child table's pass is kept to the rows the index names, when they are few.
    const auto childCodes = [&lookups, &bind](const ChildTable &child, QStringList tests) {
        if (child.passes)
            tests.prepend(QLatin1String(child.passes));
        if (const auto lookup = lookups.tables.find(child.source); lookup != lookups.tables.end() && lookup->second.rows <= lookupLimit)
            tests.prepend(QStringLiteral("t.dbId IN (%1)")
                              .arg(POSItemSearchIndex::rowIds(QLatin1String(child.table), bind(lookup->second.lookup))));
        return QStringLiteral("SELECT t.itemCode FROM `%1` AS t WHERE %2")
            .arg(QLatin1String(child.table), tests.join(QStringLiteral(" AND ")));
    };
    const auto rowsOf = [](const ChildTable &child, const QString &test) {
        return QStringLiteral("SELECT 1 FROM `%1` AS t WHERE t.itemCode = i.itemCode%2")
            .arg(QLatin1String(child.table), test.isEmpty() ? QString() : QStringLiteral(" AND ") + test);
    };

    // The text tests come first: an item they turn away costs no group, stock or child-table test.
    QStringList conditions = matches(Source::Item, QStringLiteral("i."));
    QStringList passTests;
    if (!advanced && !filters.isEmpty()) {
        // Any filter: the item's own columns, or one row of a child table that passes its test.
        QStringList any = conditions;
        QStringList codes;
        for (const ChildTable &child : tables) {
            if (const QStringList childMatches = matches(child.source, QStringLiteral("t.")); !childMatches.isEmpty())
                codes << childCodes(child, {QLatin1Char('(') + joined(childMatches, false) + QLatin1Char(')')});
        }
        if (!codes.isEmpty())
            any << QStringLiteral("i.itemCode IN (%1)").arg(codes.join(QStringLiteral(" UNION ALL ")));
        conditions = {QLatin1Char('(') + joined(any, false) + QLatin1Char(')')};
    }
    for (const ChildTable &child : tables) {
        const QStringList childMatches = advanced ? matches(child.source, QStringLiteral("t.")) : QStringList();
        if (!childMatches.isEmpty() && candidateSources.isEmpty()) {
            conditions << QStringLiteral("i.itemCode IN (%1)").arg(childCodes(child, childMatches));
        } else if (!childMatches.isEmpty()) {
            // A few candidates look their own rows up rather than wait for a pass over the table.
            const QStringList tests = child.passes ? QStringList{QLatin1String(child.passes)} + childMatches : childMatches;
            conditions << QStringLiteral("EXISTS (%1)").arg(rowsOf(child, tests.join(QStringLiteral(" AND "))));
        } else if (child.passes)
            passTests << QStringLiteral("(EXISTS (%1) OR NOT EXISTS (%2))")
                             .arg(rowsOf(child, QLatin1String(child.passes)), rowsOf(child, {}));
    }
    conditions << QStringLiteral("i.itemGroupId IN (%1)").arg(groups);
    if (hideUnavailableItems)
        conditions << QStringLiteral("i.quantity > 0.0");
    conditions += passTests;
    // Few items may hold the texts: the page is read from their codes instead of from every item.
    QStringList candidates;
    for (const Source source : candidateSources)
        candidates << POSItemSearchIndex::itemCodes(tableOf(source), bind(lookups.tables.at(source).lookup));
    if (!candidates.isEmpty())
        conditions.prepend(QStringLiteral("i.itemCode IN (%1)").arg(candidates.join(QStringLiteral(" UNION ALL "))));
    return QStringLiteral("SELECT i.itemCode FROM POSItemEntity AS i WHERE %1 ORDER BY i.itemCode LIMIT %2 OFFSET %3")
        .arg(conditions.join(QStringLiteral(" AND ")), pageSize, offset);
}

// The search statement; with a connection, the texts are looked up in the trigram index first.
ItemSearch itemSearch(int pageSize, const QList<Filter> &filters, bool hideUnavailableItems, int offset,
                      const QList<LocalizedObject> &itemGroups, const QString &searchMode, SerialUse use, SqlConnection *index)
{
    SearchInput::checkPaging(pageSize, offset);
    const bool advanced = searchMode == POSItemRepository::advancedSearch;
    if (!advanced && searchMode != POSItemRepository::standardSearch)
        throw std::invalid_argument("Unknown item search mode \"" + searchMode.toStdString() + "\".");

    ItemSearch search;
    const auto bind = [&search](SqlValue value) {
        search.params.push_back(std::move(value));
        return QLatin1Char('?') + QString::number(search.params.size());
    };

    QList<BoundFilter> bound;
    for (const Filter &filter : filters) {
        const ViewColumn &column = viewColumn(filter.column);
        SearchInput::checkLength(filter.value, "An item search text");
        const QString text = filter.value.toLower();
        bound.append({&column, bind(SearchInput::likeLiteral(text)), text});
    }
    const Lookups lookups = index ? lookUp(*index, bound, advanced) : Lookups();
    const QList<Source> candidateSources = candidateTables(lookups, advanced);
    // When no row may hold the texts, nothing is found and no query needs to say so.
    if (lookups.nothingFits
        || (!candidateSources.isEmpty()
            && std::ranges::all_of(candidateSources, [&lookups](Source source) { return lookups.tables.at(source).rows == 0; })))
        return {QStringLiteral("SELECT * FROM POSItemView WHERE 0"), {}};

    // No group at all compares with one empty id, so only items of an empty group id qualify.
    QStringList groupPlaceholders;
    for (const LocalizedObject &group : itemGroups)
        groupPlaceholders << bind(group.id.value_or(QString()));
    if (groupPlaceholders.isEmpty())
        groupPlaceholders << bind(QString());
    const QString groups = groupPlaceholders.join(QLatin1Char(','));

    // The view's statement picks each item's row; the page of item codes keeps it to the page's items.
    QStringList conditions{
        QStringLiteral("itemGroupId IN (%1)").arg(groups),
        use == SerialUse::Sale ? QStringLiteral("(status = 'Active' OR status IS NULL)") : QStringLiteral("(status <> 'Active' OR status IS NULL)"),
        QStringLiteral("(expiryDate IS NULL OR expiryDate >= Date())"),
    };
    if (hideUnavailableItems)
        conditions << QStringLiteral("quantity > 0.0");
    QStringList filterConditions;
    for (const BoundFilter &filter : bound)
        filterConditions << filterMatch(QLatin1String(filter.column->name), filter.placeholder, advanced,
                                        filter.text.isEmpty());
    if (!filterConditions.isEmpty())
        conditions << QLatin1Char('(') + joined(filterConditions, advanced) + QLatin1Char(')');

    const QString page = pageOfItemCodes(bound, advanced, lookups, candidateSources, index != nullptr, bind, groups,
                                         hideUnavailableItems, use, bind(pageSize), bind(offset));
    conditions << QStringLiteral("id IN (%1)").arg(page);
    search.sql = QStringLiteral("SELECT * FROM POSItemView WHERE %1 GROUP BY id ORDER BY id")
                     .arg(conditions.join(QStringLiteral(" AND ")));
    return search;
}

// How many noted rows a search indexes before it runs: a few writes' worth. Past them (a store just
// opened with its index to make) the search reads the tables alone while the store catches up.
constexpr qint64 searchCatchUp = 2000;
// How many a write indexes after it: a downloaded page's rows, and some of what an open left to do.
constexpr qint64 writeCatchUp = 5000;

// Indexes up to `limit` noted rows; whether the index now holds every stored row. When it cannot
// catch up, the search reads the tables alone.
bool indexCaughtUp(SqlConnection &connection, qint64 limit)
{
    try {
        return POSItemSearchIndex::catchUp(connection, limit);
    } catch (const SQLite::Exception &) {
        return false;
    }
}

// Writes rows and indexes them in one transaction: a page costs one commit, not one per table, and
// the index holds the rows as soon as the write returns.
template<typename Write>
QCoro::Task<> writeIndexed(POSDatabase &database, Write write)
{
    auto writing = database.transaction(
        [write = std::move(write), indexed = database.hasItemSearchIndex()](SqlConnection &connection) mutable {
            write(connection);
            if (indexed)
                indexCaughtUp(connection, writeCatchUp);
        });
    co_await std::move(writing);
}

QStringList itemCodesOf(const std::vector<POSItemEntity> &rows)
{
    QStringList codes;
    codes.reserve(qsizetype(rows.size()));
    for (const POSItemEntity &row : rows)
        codes << row.itemCode;
    return codes;
}

template<typename Row, typename Convert>
auto convertAll(const QList<Row> &rows, Convert convert)
{
    QList<std::invoke_result_t<Convert &, const Row &>> converted;
    converted.reserve(rows.size());
    for (const Row &row : rows)
        converted.append(convert(row));
    return converted;
}

template<typename Row>
std::vector<Row> toVector(const QList<Row> &rows)
{
    return std::vector<Row>(rows.cbegin(), rows.cend());
}

// The items of the rows, in order, each with the child rows of its code.
QList<POSItem> assembleItems(const std::vector<POSItemEntity> &rows, const std::vector<ItemTaxEntity> &taxes,
                             const std::vector<POSItemBarcodeEntity> &barcodes, const std::vector<DrugInfoEntity> &drugs,
                             const std::vector<POSItemUnitOfMeasurementEntity> &units,
                             const std::vector<POSDrugItemActiveIngredientEntity> &ingredients)
{
    const auto taxesOf = listToMap(taxes, [](const auto &row) { return row.itemCode; });
    const auto barcodesOf = listToMap(barcodes, [](const auto &row) { return row.itemCode; });
    const auto drugsOf = listToMap(drugs, [](const auto &row) { return row.itemCode; });
    const auto unitsOf = listToMap(units, [](const auto &row) { return row.itemCode; });
    const auto ingredientsOf = listToMap(ingredients, [](const auto &row) { return row.itemCode; });

    QList<POSItem> items;
    items.reserve(qsizetype(rows.size()));
    for (const POSItemEntity &row : rows) {
        std::optional<ItemDrugInfo> drugInfo;
        if (const auto drugRows = drugsOf.value(row.itemCode); !drugRows.isEmpty()) {
            drugInfo = POSItemRows::toDrugInfo(
                drugRows.front(), convertAll(ingredientsOf.value(row.itemCode),
                                             [](const auto &ingredient) { return ingredient.drugActiveIngredient; }));
        }
        items.append(POSItemRows::toItem(
            row, convertAll(taxesOf.value(row.itemCode), POSItemRows::toTax),
            convertAll(barcodesOf.value(row.itemCode), [](const auto &barcode) { return barcode.barcode; }),
            std::move(drugInfo), convertAll(unitsOf.value(row.itemCode), POSItemRows::toUnit)));
    }
    return items;
}

} // namespace

POSItemRepository::POSItemRepository(std::shared_ptr<POSDatabase> database)
    : m_database(std::move(database)),
      m_itemBatchDAO(m_database->itemBatchDAO()),
      m_itemSerialDAO(m_database->itemSerialDAO())
{
}

const QStringList &POSItemRepository::searchableColumns()
{
    static const QStringList columns = [] {
        QStringList names;
        std::apply([&names](const auto &...columns) { ((names << QString::fromUtf8(columns.name)), ...); },
                   POSItemView::columns());
        return names;
    }();
    return columns;
}

QCoro::Task<QList<SearchItemResult>> POSItemRepository::searchItems(int pageSize, QList<Filter> filters,
                                                                    bool hideUnavailableItems, int offset,
                                                                    QList<LocalizedObject> itemGroups,
                                                                    QString searchMode, SerialUse use)
{
    auto query = m_database->run([=, indexed = m_database->hasItemSearchIndex()](SqlConnection &connection) {
        ItemSearch search = itemSearch(pageSize, filters, hideUnavailableItems, offset, itemGroups, searchMode, use,
                                       indexed && indexCaughtUp(connection, searchCatchUp) ? &connection : nullptr);
        return std::pair{connection.query<POSItemView>(search.sql, search.params), std::move(search.sql)};
    });
    const auto [rows, sql] = co_await std::move(query);
    m_logger.info(QString::number(rows.size()) + QStringLiteral(" record(s) from query: ") + sql);

    std::vector<POSItemEntity> itemRows;
    QList<QMap<QString, QString>> matched;
    for (const POSItemView &row : rows) {
        QMap<QString, QString> fields;
        setMatchedFields(filters, row, fields);
        matched.append(fields);
        auto itemRow = co_await m_database->itemDAO().getById(row.id);
        if (!itemRow)
            throw std::runtime_error("The item " + row.id.toStdString() + " of the search has no stored row.");
        itemRows.push_back(std::move(*itemRow));
    }

    const QList<POSItem> items = co_await mapEntities(std::move(itemRows));
    QList<SearchItemResult> results;
    for (qsizetype i = 0; i < items.size(); ++i) {
        SearchItemResult result{items.at(i), std::nullopt};
        if (!matched.at(i).isEmpty())
            result.matchedFields = matched.at(i);
        results.append(std::move(result));
    }
    co_return results;
}

void POSItemRepository::setMatchedFields(const QList<Filter> &filters, const POSItemView &row,
                                         QMap<QString, QString> &matchedFields)
{
    if (filters.size() > 2 && !filters.at(2).value.isEmpty() && row.batchNumber
        && filters.at(2).value.toLower() == row.batchNumber->toLower()) {
        matchedFields.clear();
        matchedFields.insert(QStringLiteral("batchNumber"), *row.batchNumber);
        return;
    }
    if (filters.size() > 4 && !filters.at(4).value.isEmpty() && row.serialNumber
        && row.serialNumber->toLower().contains(filters.at(4).value.toLower())) {
        matchedFields.clear();
        matchedFields.insert(QStringLiteral("serialNumber"), *row.serialNumber);
    }
}

QCoro::Task<std::optional<POSItem>> POSItemRepository::tryFindByBarcode(QString barcode)
{
    SearchInput::checkLength(barcode, "A barcode");
    auto row = co_await m_database->itemDAO().getItemByBarcode(std::move(barcode));
    co_return co_await loadItem(std::move(row));
}

QCoro::Task<std::optional<POSItem>> POSItemRepository::tryGetById(QString itemCode)
{
    SearchInput::checkLength(itemCode, "An item code");
    auto row = co_await m_database->itemDAO().getById(std::move(itemCode));
    co_return co_await loadItem(std::move(row));
}

QCoro::Task<std::optional<POSItem>> POSItemRepository::loadItem(std::optional<POSItemEntity> row)
{
    if (!row)
        co_return std::nullopt;
    std::vector<POSItemEntity> rows{std::move(*row)};
    const QList<POSItem> items = co_await mapEntities(std::move(rows));
    co_return items.front();
}

QCoro::Task<QList<POSItem>> POSItemRepository::mapEntities(std::vector<POSItemEntity> rows)
{
    const QStringList codes = itemCodesOf(rows);
    const auto taxes = co_await m_database->itemTaxDAO().getByItemCodes(codes);
    const auto barcodes = co_await m_database->itemBarcodeDAO().getByItemCodes(codes);
    const auto drugs = co_await m_database->drugItemDAO().getByItemCodes(codes);
    const auto units = co_await m_database->itemUnitOfMeasurementDAO().getByItemCodes(codes);
    const auto ingredients = co_await m_database->drugItemActiveIngredientDAO().getByItemCodes(codes);

    co_return assembleItems(rows, taxes, barcodes, drugs, units, ingredients);
}

QCoro::Task<std::optional<ItemPrice>> POSItemRepository::getItemPrice(QString itemCode, QString batchId)
{
    const auto row = co_await m_database->itemPriceDAO().getItemPrice(std::move(itemCode), std::move(batchId));
    if (!row)
        co_return std::nullopt;
    co_return POSItemRows::toPrice(*row);
}

QCoro::Task<std::optional<ItemUnitOfMeasurement>> POSItemRepository::getUnitOfMeasurement(QString unitName,
                                                                                         QString itemCode)
{
    const auto row = co_await m_database->itemUnitOfMeasurementDAO().getUomByItemCode(std::move(unitName),
                                                                                      std::move(itemCode));
    if (!row)
        co_return std::nullopt;
    co_return POSItemRows::toUnit(*row);
}

QCoro::Task<std::vector<POSItemUnitOfMeasurementEntity>> POSItemRepository::getItemUnitOfMeasures(QString itemCode)
{
    co_return co_await m_database->itemUnitOfMeasurementDAO().getByItemCode(std::move(itemCode));
}

QCoro::Task<QList<POSSerial>> POSItemRepository::getSerialsByItemCode(QString itemCode, QString serialText,
                                                                      QString batchText, SerialUse use)
{
    SearchInput::checkLength(itemCode, "An item code");
    SearchInput::checkLength(serialText, "A serial number");
    SearchInput::checkLength(batchText, "A batch number");
    std::vector<POSItemSerialEntity> rows;
    if (batchText.isEmpty())
        rows = co_await m_itemSerialDAO.getSerialsByItemCode(std::move(itemCode), std::move(serialText), use);
    else
        rows = co_await m_itemSerialDAO.getSerialByBatchCode(std::move(itemCode), std::move(serialText),
                                                             std::move(batchText), use);
    QList<POSSerial> serials;
    for (const POSItemSerialEntity &row : rows)
        serials.append(POSItemRows::toSerial(row));
    co_return serials;
}

QCoro::Task<std::optional<POSSerial>> POSItemRepository::getSerial(QString itemCode, QString serialNumber)
{
    SearchInput::checkLength(itemCode, "An item code");
    SearchInput::checkLength(serialNumber, "A serial number");
    const auto row = co_await m_itemSerialDAO.getAnySerialWithItemCode(std::move(itemCode), std::move(serialNumber));
    if (!row)
        co_return std::nullopt;
    co_return POSItemRows::toSerial(*row);
}

QCoro::Task<std::vector<POSBatch>> POSItemRepository::getBatchesByItemCode(QString itemCode, QString batchText)
{
    SearchInput::checkLength(itemCode, "An item code");
    SearchInput::checkLength(batchText, "A batch number");
    const auto rows = co_await m_itemBatchDAO.getBatchesByItemCode(std::move(itemCode), std::move(batchText));
    std::vector<POSBatch> batches;
    batches.reserve(rows.size());
    std::ranges::transform(rows, std::back_inserter(batches), [](const auto &row) { return toDomainModel(row); });
    co_return batches;
}

QCoro::Task<std::optional<POSBatch>> POSItemRepository::getBatchWithSpecificSerial(QString itemCode,
                                                                                   QString serialNumber, SerialUse use)
{
    SearchInput::checkLength(itemCode, "An item code");
    SearchInput::checkLength(serialNumber, "A serial number");
    const auto serial = co_await m_itemSerialDAO.getSerialWithItemCode(std::move(itemCode), std::move(serialNumber), use);
    if (!serial || !serial->batchNumber)
        co_return std::nullopt;
    const auto batch = co_await m_itemBatchDAO.getById(*serial->batchNumber);
    if (!batch)
        co_return std::nullopt;
    co_return toDomainModel(*batch);
}

QCoro::Task<> POSItemRepository::saveItems(QList<POSItem> items)
{
    std::vector<POSItemEntity> itemRows;
    std::vector<ItemTaxEntity> taxRows;
    std::vector<DrugInfoEntity> drugRows;
    std::vector<POSItemBarcodeEntity> barcodeRows;
    std::vector<POSDrugItemActiveIngredientEntity> ingredientRows;
    std::vector<POSItemUnitOfMeasurementEntity> unitRows;
    for (const POSItem &item : items) {
        itemRows.push_back(POSItemRows::fromItem(item));
        const QString &itemCode = itemRows.back().itemCode;
        for (const ItemTax &tax : item.taxes)
            taxRows.push_back(POSItemRows::fromTax(tax, itemCode));
        drugRows.push_back(POSItemRows::fromDrugInfo(item));
        for (const QString &barcode : item.barcodes)
            barcodeRows.push_back(POSItemRows::fromBarcode(barcode, itemCode));
        if (item.drugInfo) {
            for (const QString &ingredient : item.drugInfo->activeIngredients)
                ingredientRows.push_back(POSItemRows::fromIngredient(itemCode, ingredient));
        }
        for (const ItemUnitOfMeasurement &unit : item.uoms)
            unitRows.push_back(POSItemRows::fromUnit(unit));
    }
    auto writing = writeIndexed(*m_database, [itemRows = std::move(itemRows), taxRows = std::move(taxRows),
                                              drugRows = std::move(drugRows), barcodeRows = std::move(barcodeRows),
                                              ingredientRows = std::move(ingredientRows),
                                              unitRows = std::move(unitRows)](SqlConnection &connection) mutable {
        POSUnsentStock::keepIn(connection, itemRows);
        POSItemDAO::saveEntities(connection, itemRows);
        ItemTaxDAO::saveEntities(connection, taxRows);
        DrugInfoDAO::saveEntities(connection, drugRows);
        POSItemBarcodeDAO::saveEntities(connection, barcodeRows);
        POSDrugItemActiveIngredientDAO::saveEntities(connection, ingredientRows);
        POSItemUnitOfMeasurementDAO::saveEntities(connection, unitRows);
    });
    co_await std::move(writing);
}

QCoro::Task<> POSItemRepository::saveItemPrices(QList<ItemPrice> prices)
{
    auto rows = toVector(convertAll(prices, POSItemRows::fromPrice));
    co_await m_database->itemPriceDAO().saveEntities(std::move(rows));
}

QCoro::Task<> POSItemRepository::saveBatches(QList<POSBatch> batches)
{
    auto writing = writeIndexed(*m_database, [rows = toVector(convertAll(batches, POSItemRows::fromBatch))](SqlConnection &connection) mutable {
        POSUnsentStock::keepIn(connection, rows);
        POSItemBatchDAO::saveEntities(connection, rows);
    });
    co_await std::move(writing);
}

QCoro::Task<> POSItemRepository::saveSerials(QList<POSSerial> serials)
{
    auto writing = writeIndexed(*m_database, [rows = toVector(convertAll(serials, POSItemRows::fromSerial))](SqlConnection &connection) mutable {
        POSUnsentStock::keepIn(connection, rows);
        POSItemSerialDAO::saveEntities(connection, rows);
    });
    co_await std::move(writing);
}

QCoro::Task<> POSItemRepository::save(POSItem item)
{
    std::vector<POSItemEntity> rows{POSItemRows::fromItem(item)};
    co_await m_database->itemDAO().saveEntities(std::move(rows));
    co_await indexWrittenRows();
}

QCoro::Task<> POSItemRepository::indexWrittenRows()
{
    if (m_database->hasItemSearchIndex())
        co_await m_database->run([](SqlConnection &connection) { indexCaughtUp(connection, writeCatchUp); });
}
