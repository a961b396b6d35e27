#include "pos_item_search.h"

#include "pos_item_search_index.h"
#include "repositories/pos_item_repository.h"
#include "search_input.h"
#include "sql_connection.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

using Field = POSItemSearchIndex::Field;
using BoundFilter = POSItemSearch::BoundFilter;

// Where each column of the item view comes from, and the index's field for it.
enum class Source { Item, Batch, Serial, Barcode, Ingredient };

struct ViewColumn
{
    const char *name;
    Source source;
    const char *column;
    std::optional<Field> field;
};

const ViewColumn viewColumns[] = {
    {"id", Source::Item, "itemCode", Field::Code},
    {"title", Source::Item, "itemTitle", Field::Title},
    {"quantity", Source::Item, "quantity", std::nullopt},
    {"description", Source::Item, "description", Field::Description},
    {"batchNumber", Source::Batch, "batchId", Field::Batch},
    {"itemGroupId", Source::Item, "itemGroupId", Field::Group},
    {"serialNumber", Source::Serial, "serialNumber", Field::Serial},
    {"drugActiveIngredient", Source::Ingredient, "drugActiveIngredient", Field::Ingredient},
    {"status", Source::Serial, "status", std::nullopt},
    {"expiryDate", Source::Batch, "expiryDate", std::nullopt},
    {"barcode", Source::Barcode, "barcode", Field::Barcode},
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

qsizetype viewColumn(const QString &name)
{
    for (qsizetype i = 0; i < qsizetype(std::size(viewColumns)); ++i) {
        if (name == QLatin1String(viewColumns[i].name))
            return i;
    }
    throw std::invalid_argument("The item search cannot filter on \"" + name.toStdString() + "\".");
}

const ViewColumn &columnOf(const BoundFilter &filter)
{
    return viewColumns[filter.column];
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

// Reading an item the index names, to sort it among the others and test it, costs about as much as
// passing over this many items in code order, through their texts. Reading the named items is the
// quicker way while they are fewer than the root of the items passed over to fill the page that way:
// (page end) x (items stored) / (items named), times this.
constexpr double candidateCost = 8;
constexpr qint64 fewestCandidates = 500;
constexpr qint64 mostCandidates = 20000;
// Reading in code order, a slice takes about this long, so that a scan or a sale waits no longer for
// it; the first slice passes over a few items, through their texts or alone, and each next one over
// as many as the last one's pace fits in that time.
constexpr double sliceMillis = 1;
constexpr qint64 firstSliceThroughTexts = 2048;
constexpr qint64 firstSliceAlone = 64;
constexpr qint64 fewestSliceItems = 16;
constexpr qint64 mostSliceItems = 16384;

// What finds the page: nothing can fit, the few items the index names, or reading items in code order.
struct Plan
{
    enum class Kind { Nothing, Candidates, Scan };
    Kind kind = Kind::Scan;
    QString lookup;
};

// In standard mode any filter may match: the index names the items of each, when every filter can be
// looked up (one that cannot may match any item). In advanced mode every filter with a text must
// match: the items fitting all the texts the index holds are among those fitting any one of them.
Plan planOf(SqlConnection &connection, const QList<BoundFilter> &filters, bool advanced, qint64 pageEnd)
{
    QList<const BoundFilter *> lookedUp;
    for (const BoundFilter &filter : filters) {
        if (advanced && filter.text.isEmpty())
            continue;
        if (!columnOf(filter).field || !POSItemSearchIndex::canLookUp(filter.text)) {
            if (!advanced)
                return {};
            continue;
        }
        lookedUp << &filter;
    }
    if (lookedUp.isEmpty())
        return {};
    const auto lookupOf = [&](POSItemSearchIndex::Pieces pieces) {
        QStringList lookups;
        for (const BoundFilter *filter : std::as_const(lookedUp))
            lookups << POSItemSearchIndex::lookup(connection, *columnOf(*filter).field, filter->text, pieces);
        return lookups.join(advanced ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    };
    const qint64 limit = std::clamp(qint64(std::sqrt(double(pageEnd) * double(POSItemSearchIndex::itemsHeld(connection)) / candidateCost)),
                                    fewestCandidates, mostCandidates);
    // The rarest pieces first; when they name too many items, all the pieces, which may name few.
    QString tried;
    for (const POSItemSearchIndex::Pieces pieces : {POSItemSearchIndex::Pieces::Rarest, POSItemSearchIndex::Pieces::Every}) {
        const QString lookup = lookupOf(pieces);
        if (lookup == tried)
            break;
        tried = lookup;
        const qint64 count = POSItemSearchIndex::countUpTo(connection, lookup, limit + 1);
        if (count == 0)
            return {Plan::Kind::Nothing, {}};
        if (count <= limit)
            return {Plan::Kind::Candidates, lookup};
    }
    return {};
}

// The statement's values: the search's own, then the statement's.
SqlParams withValues(SqlParams params, std::initializer_list<SqlValue> values)
{
    params.insert(params.end(), values.begin(), values.end());
    return params;
}

QString placeholder(const SqlParams &params, qsizetype offset)
{
    return QLatin1Char('?') + QString::number(qsizetype(params.size()) + offset);
}

} // namespace

POSItemSearch::POSItemSearch(int pageSize, const QList<Filter> &filters, bool hideUnavailableItems, int offset,
                             const QList<LocalizedObject> &itemGroups, const QString &searchMode, SerialUse use)
    : m_advanced(searchMode == POSItemRepository::advancedSearch), m_use(use), m_pageSize(pageSize), m_offset(offset)
{
    SearchInput::checkPaging(pageSize, offset);
    if (!m_advanced && searchMode != POSItemRepository::standardSearch)
        throw std::invalid_argument("Unknown item search mode \"" + searchMode.toStdString() + "\".");
    for (const Filter &filter : filters) {
        const qsizetype column = viewColumn(filter.column);
        SearchInput::checkLength(filter.value, "An item search text");
        const QString text = filter.value.toLower();
        m_filters.append({column, bind(SearchInput::likeLiteral(text)), text});
    }

    // No group at all compares with one empty id, so only items of an empty group id qualify.
    QStringList groupPlaceholders;
    for (const LocalizedObject &group : itemGroups)
        groupPlaceholders << bind(group.id.value_or(QString()));
    if (groupPlaceholders.isEmpty())
        groupPlaceholders << bind(QString());
    const QString groups = groupPlaceholders.join(QLatin1Char(','));

    // The view's conditions pick each item's row.
    QStringList conditions{
        QStringLiteral("itemGroupId IN (%1)").arg(groups),
        use == SerialUse::Sale ? QStringLiteral("(status = 'Active' OR status IS NULL)") : QStringLiteral("(status <> 'Active' OR status IS NULL)"),
        QStringLiteral("(expiryDate IS NULL OR expiryDate >= Date())"),
    };
    if (hideUnavailableItems)
        conditions << QStringLiteral("quantity > 0.0");
    QStringList filterConditions;
    for (const BoundFilter &filter : std::as_const(m_filters))
        filterConditions << filterMatch(QLatin1String(columnOf(filter).name), filter.placeholder, m_advanced, filter.text.isEmpty());
    if (!filterConditions.isEmpty())
        conditions << QLatin1Char('(') + joined(filterConditions, m_advanced) + QLatin1Char(')');
    m_viewConditions = conditions.join(QStringLiteral(" AND "));

    // An item has a view row satisfying every condition exactly when it passes these, table by table:
    // the view pairs every batch with every serial, barcode and ingredient of the item. In advanced
    // mode an empty value holds for every row, present or absent: it tests nothing. Any other value
    // never holds for an absent one, so an item without rows of a table fails its filters.
    const std::vector<ChildTable> tables = childTablesFor(use);
    const auto matches = [this](Source source, const QString &prefix) {
        QStringList parts;
        for (const BoundFilter &filter : std::as_const(m_filters)) {
            if (columnOf(filter).source == source && !(m_advanced && filter.text.isEmpty()))
                parts << filterMatch(prefix + QLatin1String(columnOf(filter).column), filter.placeholder, false, false);
        }
        return parts;
    };
    const auto rowsOf = [](const ChildTable &child, const QStringList &tests) {
        return QStringLiteral("EXISTS (SELECT 1 FROM `%1` AS t WHERE t.itemCode = i.itemCode%2)")
            .arg(QLatin1String(child.table),
                 tests.isEmpty() ? QString() : QStringLiteral(" AND ") + tests.join(QStringLiteral(" AND ")));
    };
    const auto passing = [](const ChildTable &child, QStringList tests) {
        if (child.passes)
            tests.prepend(QLatin1String(child.passes));
        return tests;
    };

    // The text tests come first: an item they turn away costs no group, stock or other table's test.
    QStringList tests = matches(Source::Item, QStringLiteral("i."));
    if (!m_advanced && !m_filters.isEmpty()) {
        // Any filter: the item's own columns, or one row of another table that passes its test.
        for (const ChildTable &child : tables) {
            if (const QStringList childMatches = matches(child.source, QStringLiteral("t.")); !childMatches.isEmpty())
                tests << rowsOf(child, passing(child, {QLatin1Char('(') + joined(childMatches, false) + QLatin1Char(')')}));
        }
        tests = QStringList{QLatin1Char('(') + joined(tests, false) + QLatin1Char(')')};
    }
    QStringList passTests;
    for (const ChildTable &child : tables) {
        const QStringList childMatches = m_advanced ? matches(child.source, QStringLiteral("t.")) : QStringList();
        if (!childMatches.isEmpty())
            tests << rowsOf(child, passing(child, childMatches));
        else if (child.passes)
            // A row that passes, or none at all: one look at the item's rows.
            passTests << QStringLiteral("coalesce((SELECT max(%1) FROM `%2` AS t WHERE t.itemCode = i.itemCode), 1)")
                             .arg(QLatin1String(child.passes), QLatin1String(child.table));
    }
    tests << QStringLiteral("i.itemGroupId IN (%1)").arg(groups);
    if (hideUnavailableItems)
        tests << QStringLiteral("i.quantity > 0.0");
    m_itemTest = (tests + passTests).join(QStringLiteral(" AND "));

    // The texts of an item that holds a filter's text in a field hold it too: where the index holds
    // every item, a test of them turns most items away at the cost of one read. Filters of one text
    // test the texts once: the standard search gives every field the same text.
    QStringList textsTests;
    QStringList testedTexts;
    for (const BoundFilter &filter : std::as_const(m_filters)) {
        if (m_advanced && filter.text.isEmpty())
            continue;
        if (!columnOf(filter).field) {
            if (!m_advanced)
                return;
            continue;
        }
        if (testedTexts.contains(filter.text))
            continue;
        testedTexts << filter.text;
        textsTests << filterMatch(QStringLiteral("k.texts"), filter.placeholder, false, false);
    }
    if (!textsTests.isEmpty())
        m_textsTest = QLatin1Char('(') + joined(textsTests, m_advanced) + QLatin1Char(')');
}

QString POSItemSearch::bind(SqlValue value)
{
    m_params.push_back(std::move(value));
    return QLatin1Char('?') + QString::number(m_params.size());
}

POSItemSearch::Page POSItemSearch::findPage(SqlConnection &connection, bool indexed) const
{
    Page page;
    page.skip = m_offset;
    page.take = m_pageSize;
    const Plan plan = indexed ? planOf(connection, m_filters, m_advanced, qint64(m_offset) + m_pageSize) : Plan{};
    if (m_pageSize == 0 || plan.kind == Plan::Kind::Nothing) {
        page.complete = true;
        return page;
    }
    if (plan.kind == Plan::Kind::Scan) {
        readSlice(connection, page, indexed);
        return page;
    }
    // The few items the index names look their own rows up, in code order.
    page.itemCodes = connection.queryTexts(
        QStringLiteral("SELECT i.itemCode FROM POSItemEntity AS i WHERE i.itemCode IN (%1) AND %2 ORDER BY i.itemCode "
                       "LIMIT %3 OFFSET %4")
            .arg(POSItemSearchIndex::itemCodes(placeholder(m_params, 1), m_textsTest), m_itemTest, placeholder(m_params, 2),
                 placeholder(m_params, 3)),
        withValues(m_params, {plan.lookup, page.take, page.skip}));
    page.complete = true;
    return page;
}

void POSItemSearch::readSlice(SqlConnection &connection, Page &page, bool indexed) const
{
    QElapsedTimer reading;
    reading.start();
    // Where the index holds every item, the items are read through their texts, which turn most away.
    const bool throughTexts = indexed && !m_textsTest.isEmpty();
    const qint64 sliceItems = page.sliceItems > 0 ? page.sliceItems : throughTexts ? firstSliceThroughTexts : firstSliceAlone;
    const QString table = throughTexts ? POSItemSearchIndex::textsTable() : QStringLiteral("POSItemEntity");
    // The slice ends at the item so many items on, or with the last item.
    const QStringList end = connection.queryTexts(
        page.after ? QStringLiteral("SELECT itemCode FROM `%1` WHERE itemCode > ?2 ORDER BY itemCode LIMIT 1 OFFSET ?1").arg(table)
                   : QStringLiteral("SELECT itemCode FROM `%1` ORDER BY itemCode LIMIT 1 OFFSET ?1").arg(table),
        page.after ? SqlParams{sliceItems - 1, *page.after} : SqlParams{sliceItems - 1});
    SqlParams params = m_params;
    const auto add = [&params](SqlValue value) {
        params.push_back(std::move(value));
        return QLatin1Char('?') + QString::number(params.size());
    };
    const QString limit = add(page.skip + page.take);
    const QString code = throughTexts ? QStringLiteral("k.itemCode") : QStringLiteral("i.itemCode");
    QStringList tests;
    if (page.after)
        tests << code + QStringLiteral(" > ") + add(*page.after);
    if (!end.isEmpty())
        tests << code + QStringLiteral(" <= ") + add(end.front());
    if (throughTexts)
        tests << m_textsTest;
    tests << m_itemTest;
    const QString items = throughTexts ? QStringLiteral("`%1` AS k CROSS JOIN POSItemEntity AS i ON i.itemCode = k.itemCode").arg(table)
                                       : QStringLiteral("POSItemEntity AS i");
    const QStringList found = connection.queryTexts(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1 LIMIT %4").arg(code, items, tests.join(QStringLiteral(" AND ")), limit),
        params);
    const qsizetype skipped = std::min(qsizetype(page.skip), found.size());
    page.skip -= skipped;
    page.itemCodes += found.mid(skipped);
    page.take -= found.size() - skipped;
    page.complete = page.take == 0 || end.isEmpty();
    if (!end.isEmpty())
        page.after = end.front();
    const double pace = sliceMillis / std::max(double(reading.nsecsElapsed()) / 1e6, 0.01);
    page.sliceItems = std::clamp(qint64(double(sliceItems) * std::clamp(pace, 0.5, 2.0)), fewestSliceItems, mostSliceItems);
}

std::pair<QString, SqlParams> POSItemSearch::viewRows(const QStringList &itemCodes) const
{
    SqlParams params = m_params;
    QStringList codes;
    for (const QString &code : itemCodes) {
        params.push_back(code);
        codes << QLatin1Char('?') + QString::number(params.size());
    }
    return {QStringLiteral("SELECT * FROM POSItemView WHERE %1 AND id IN (%2) GROUP BY id ORDER BY id")
                .arg(m_viewConditions, codes.join(QLatin1Char(','))),
            std::move(params)};
}
