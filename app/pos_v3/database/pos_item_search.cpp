#include "pos_item_search.h"

#include "pos_item_search_index.h"
#include "pos_item_search_marks.h"
#include "repositories/pos_item_repository.h"
#include "search_fold.h"
#include "search_input.h"
#include "sql_connection.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include <algorithm>
#include <deque>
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

// One filter's condition on a column of the view: a substring, both folded; in advanced mode an
// empty value also lets an absent one through.
QString viewMatch(const QString &column, const BoundFilter &filter, bool advanced)
{
    const QString match = QStringLiteral("vendora_fold(%1) LIKE '%' || %2 || '%' ESCAPE '\\'").arg(column, filter.pattern);
    return advanced && filter.text.isEmpty() ? QStringLiteral("(%1 OR %2 IS NULL)").arg(match, column) : match;
}

// Whether any of the conditions holds, or all of them, tested one after the other until the answer
// is known: SQLite computes every operand of an AND or OR outside a WHERE clause, while a CASE stops
// at the first that decides. A condition that is NULL does not hold.
QString anyOf(const QStringList &conditions)
{
    QString any = QStringLiteral("CASE");
    for (const QString &condition : conditions)
        any += QStringLiteral(" WHEN ") + condition + QStringLiteral(" THEN 1");
    return any + QStringLiteral(" ELSE 0 END");
}

QString allOf(const QStringList &conditions)
{
    QString all = QStringLiteral("1");
    for (auto condition = conditions.crbegin(); condition != conditions.crend(); ++condition)
        all = QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(*condition, all);
    return all;
}

QString joined(const QStringList &parts, bool advanced)
{
    return parts.join(advanced ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
}

// A slice reads for about this long, so that a scan or a sale waits no longer for it; it reads a few
// items at least, however long they take, and looks at the clock every few items.
constexpr qint64 sliceNanos = 1000000;
constexpr int itemsBetweenClockReads = 8;

// One way of finding items, stepping through them in code order: each row gives an item's code and
// whether it belongs on the page.
class Way
{
public:
    Way(SqlConnection &connection, const QString &sql, const SqlParams &params, int codeColumn)
        : m_rows(connection.prepare(sql, params)), m_codeColumn(codeColumn)
    {
        step();
    }

    [[nodiscard]] bool atEnd() const { return m_atEnd; }
    [[nodiscard]] const QByteArray &code() const { return m_code; }
    [[nodiscard]] bool fits() const { return m_fits; }
    void step()
    {
        m_atEnd = !m_rows->executeStep();
        if (m_atEnd)
            return;
        const SQLite::Column code = m_rows->getColumn(m_codeColumn);
        m_code = QByteArray(static_cast<const char *>(code.getBlob()), code.getBytes());
        m_fits = m_rows->getColumn(m_codeColumn + 1).getInt64() != 0;
    }

private:
    BoundStatement m_rows;
    int m_codeColumn;
    QByteArray m_code;
    bool m_fits = false;
    bool m_atEnd = false;
};

// Each statement takes the search's values and its own after them.
struct Values
{
    SqlParams params;
    QString add(SqlValue value)
    {
        params.push_back(std::move(value));
        return QLatin1Char('?') + QString::number(params.size());
    }
};

} // namespace

POSItemSearch::POSItemSearch(int pageSize, const QList<Filter> &filters, bool hideUnavailableItems, int offset,
                             const QList<LocalizedObject> &itemGroups, const QString &searchMode, SerialUse use)
    : m_pageSize(pageSize), m_offset(offset)
{
    SearchInput::checkPaging(pageSize, offset);
    const bool advanced = searchMode == POSItemRepository::advancedSearch;
    if (!advanced && searchMode != POSItemRepository::standardSearch)
        throw std::invalid_argument("Unknown item search mode \"" + searchMode.toStdString() + "\".");
    // Each text with its length, so that no two searches have the same key.
    const auto addToKey = [this](const QString &text) { m_key += QString::number(text.size()) + QLatin1Char(':') + text; };
    addToKey(searchMode);
    addToKey(QString::number(int(use)));
    addToKey(QString::number(int(hideUnavailableItems)));
    for (const Filter &filter : filters) {
        const qsizetype column = viewColumn(filter.column);
        SearchInput::checkLength(filter.value, "An item search text");
        const QString text = SearchFold::folded(filter.value);
        m_filters.append({column, text, bind(text), bind(SearchInput::likeLiteral(text))});
        if (filter.column == QLatin1String(viewColumns[0].name) && !filter.value.isEmpty())
            m_wholeCodes << filter.value << filter.value.toUpper() << filter.value.toLower();
        addToKey(filter.column);
        addToKey(text);
    }

    // No group at all compares with one empty id, so only items of an empty group id qualify.
    QStringList groupPlaceholders;
    for (const LocalizedObject &group : itemGroups) {
        groupPlaceholders << bind(group.id.value_or(QString()));
        addToKey(group.id.value_or(QString()));
    }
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
        filterConditions << viewMatch(QLatin1String(columnOf(filter).name), filter, advanced);
    if (!filterConditions.isEmpty())
        conditions << QLatin1Char('(') + joined(filterConditions, advanced) + QLatin1Char(')');
    m_viewConditions = conditions.join(QStringLiteral(" AND "));

    // An item has a view row satisfying every condition exactly when it passes these, table by table:
    // the view pairs every batch with every serial, barcode and ingredient of the item. In advanced
    // mode an empty value holds for every row, present or absent: it tests nothing. Any other value
    // never holds for an absent one, so an item without rows of a table fails its filters.
    const std::vector<ChildTable> tables = childTablesFor(use);
    const auto matches = [this, advanced](Source source, const QString &prefix) {
        QStringList parts;
        for (const BoundFilter &filter : std::as_const(m_filters)) {
            if (columnOf(filter).source == source && !(advanced && filter.text.isEmpty()))
                parts << QStringLiteral("vendora_holds(%1, %2)").arg(prefix + QLatin1String(columnOf(filter).column), filter.part);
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
    if (!advanced && !m_filters.isEmpty()) {
        // Any filter: the item's own columns, or one row of another table that passes its test.
        for (const ChildTable &child : tables) {
            if (const QStringList childMatches = matches(child.source, QStringLiteral("t.")); !childMatches.isEmpty())
                tests << rowsOf(child, passing(child, {QLatin1Char('(') + joined(childMatches, false) + QLatin1Char(')')}));
        }
        tests = QStringList{anyOf(tests)};
    }
    QStringList passTests;
    for (const ChildTable &child : tables) {
        const QStringList childMatches = advanced ? matches(child.source, QStringLiteral("t.")) : QStringList();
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
    m_itemTest = allOf(tests + passTests);

    // The index names the items that may hold a filter's text in its field. In standard mode any
    // filter may match: it names the items of each, when it can look every filter up (one it cannot
    // may match any item). In advanced mode every filter with a text must match: the items fitting
    // all the texts it holds are among those fitting any one of them.
    QStringList queries;
    for (const BoundFilter &filter : std::as_const(m_filters)) {
        if (advanced && filter.text.isEmpty())
            continue;
        const std::optional<QString> query =
            columnOf(filter).field ? POSItemSearchIndex::query(*columnOf(filter).field, filter.text) : std::nullopt;
        if (!query) {
            if (!advanced)
                return;
            continue;
        }
        queries << *query;
    }
    if (!queries.isEmpty())
        m_indexQuery = joined(queries, advanced);
}

QString POSItemSearch::bind(SqlValue value)
{
    m_params.push_back(std::move(value));
    return QLatin1Char('?') + QString::number(m_params.size());
}

POSItemSearch::Page POSItemSearch::start() const
{
    Page page;
    page.skip = m_offset;
    page.complete = m_pageSize == 0;
    return page;
}

void POSItemSearch::readSlice(SqlConnection &connection, Page &page, bool indexed, POSItemSearchMarks &marks) const
{
    if (!page.started) {
        page.started = true;
        page.stamp = marks.stamp(connection);
        if (page.skip > 0) {
            if (const std::optional<POSItemSearchMarks::Mark> mark = marks.before(connection, m_key, page.skip)) {
                page.skip -= mark->fitting;
                page.readTo = mark->itemCode;
            }
        }
    }
    readOn(connection, page, indexed);
    if (page.readTo)
        marks.note(connection, m_key, {m_offset - page.skip + page.itemCodes.size(), *page.readTo}, page.stamp);
}

void POSItemSearch::readOn(SqlConnection &connection, Page &page, bool indexed) const
{
    QElapsedTimer reading;
    reading.start();
    // Every item is read once in code order, from the items the index names and from those it does
    // not hold as they are now; an item both give is read once.
    std::deque<Way> ways;
    const POSItemSearchIndex::Holding holding =
        indexed && m_indexQuery ? POSItemSearchIndex::holding(connection) : POSItemSearchIndex::Holding{};
    const bool throughIndex = indexed && m_indexQuery && (!holding.reading || holding.readUpTo);
    if (throughIndex) {
        Values walk{m_params};
        const QString query = walk.add(*m_indexQuery);
        const std::optional<QString> after = page.readTo ? std::optional(walk.add(*page.readTo)) : std::nullopt;
        ways.emplace_back(connection, POSItemSearchIndex::walk(query, after, m_itemTest), walk.params, 1);
        if (holding.anyNoted) {
            Values noted{m_params};
            const std::optional<QString> from = page.readTo ? std::optional(noted.add(*page.readTo)) : std::nullopt;
            const std::optional<QString> upTo = holding.readUpTo ? std::optional(noted.add(*holding.readUpTo)) : std::nullopt;
            ways.emplace_back(connection, POSItemSearchIndex::notedItems(from, upTo, m_itemTest), noted.params, 0);
        }
    }
    const bool readingTables = !throughIndex || holding.reading;
    // What the index holds is read whole, however long it takes: only past it may the reading stop early.
    const auto ended = qScopeGuard([&holding, &page] {
        page.readsUnheld = holding.reading
                           && (!holding.readUpTo || (page.readTo && page.readTo->toUtf8() > holding.readUpTo->toUtf8()));
    });
    if (readingTables) {
        // The items the index does not hold: past the last it has read, or all of them.
        Values rest{m_params};
        std::optional<QString> from = page.readTo;
        if (throughIndex && (!from || from->toUtf8() < holding.readUpTo->toUtf8()))
            from = holding.readUpTo;
        ways.emplace_back(connection,
                          QStringLiteral("SELECT i.itemCode, %1 FROM POSItemEntity AS i%2 ORDER BY i.itemCode")
                              .arg(m_itemTest, from ? QStringLiteral(" WHERE i.itemCode > ") + rest.add(*from) : QString()),
                          rest.params, 0);
    }
    for (int read = 1;; ++read) {
        const auto next = std::ranges::min_element(ways, [](const Way &left, const Way &right) {
            return !left.atEnd() && (right.atEnd() || left.code() < right.code());
        });
        if (next == ways.end() || next->atEnd()) {
            page.complete = true;
            return;
        }
        const QByteArray code = next->code();
        if (next->fits()) {
            if (page.skip > 0)
                --page.skip;
            else
                page.itemCodes << QString::fromUtf8(code);
        }
        for (Way &way : ways) {
            if (!way.atEnd() && way.code() == code)
                way.step();
        }
        page.readTo = QString::fromUtf8(code);
        if (page.itemCodes.size() >= m_pageSize) {
            page.complete = true;
            return;
        }
        if (read % itemsBetweenClockReads == 0 && reading.nsecsElapsed() >= sliceNanos)
            return;
    }
}

void POSItemSearch::addWholeCodes(SqlConnection &connection, Page &page) const
{
    if (m_wholeCodes.isEmpty() || page.skip > 0 || page.itemCodes.size() >= m_pageSize)
        return;
    Values lookup{m_params};
    QStringList codes;
    for (const QString &code : m_wholeCodes)
        codes << lookup.add(code);
    const QString after = page.readTo ? QStringLiteral(" AND i.itemCode > ") + lookup.add(*page.readTo) : QString();
    const QString limit = lookup.add(qint64(m_pageSize - page.itemCodes.size()));
    page.itemCodes += connection.queryTexts(QStringLiteral("SELECT i.itemCode FROM POSItemEntity AS i WHERE i.itemCode IN (%1)%2 AND %3 "
                                                           "ORDER BY i.itemCode LIMIT %4")
                                                .arg(codes.join(QLatin1Char(',')), after, m_itemTest, limit),
                                            lookup.params);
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
