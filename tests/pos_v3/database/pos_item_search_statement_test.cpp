#include "pos_item_catalogue.h"
#include "pos_store_fixture.h"
#include "support/await.h"

#include "pos_v3/database/repositories/pos_item_repository.h"

#include <QDate>

#include <random>

// The search finds its page table by table instead of over the view; on a varied catalogue it must
// give what one statement over the view gives, page after page.
namespace {

const QStringList searchColumns{"id", "title", "batchNumber", "itemGroupId", "serialNumber", "barcode", "description"};
const QStringList advancedColumns{"id", "title", "batchNumber", "itemGroupId", "serialNumber", "description",
                                  "drugActiveIngredient"};

QString day(int offset)
{
    return QDateTime::currentDateTimeUtc().date().addDays(offset).toString(Qt::ISODate);
}

class POSItemSearchStatementTest : public POSStoreTest
{
protected:
    // Items of three groups; each with none, one or two batches (some expired, some never), serials
    // of mixed status, barcodes and ingredients, picked at random from a fixed seed.
    void SetUp() override
    {
        POSStoreTest::SetUp();
        std::mt19937 random(11);
        const auto pick = [&random](int count) { return int(random() % unsigned(count)); };
        const QStringList names{"Para", "Amoxi", "Zinc 50%", "Vit_C", "Cefa"};
        QList<POSItem> items;
        QList<POSBatch> batches;
        QList<POSSerial> serials;
        for (int number = 0; number < 80; ++number) {
            const QString code = QStringLiteral("IT%1").arg(number, 3, 10, QLatin1Char('0'));
            POSItem item = catalogueItem(code, names.at(pick(5)) + QStringLiteral(" %1").arg(pick(30)),
                                         QStringLiteral("G%1").arg(pick(3)), pick(4) - 1);
            for (int i = pick(3); i > 0; --i)
                item.barcodes << QStringLiteral("62%1%2").arg(number).arg(i);
            if (pick(2)) {
                ItemDrugInfo &info = item.drugInfo.emplace();
                for (int i = pick(3); i > 0; --i)
                    info.activeIngredients << QStringLiteral("ing-%1").arg(pick(6));
            }
            items.append(item);
            for (int i = pick(3); i > 0; --i) {
                const int expiry = pick(3);
                batches.append(POSBatch{QStringLiteral("L%1-%2").arg(number).arg(i), std::nullopt,
                                        expiry == 0 ? std::nullopt : std::optional(day(expiry == 1 ? -3 : 40)), code, 2});
            }
            for (int i = pick(4) - 1; i > 0; --i)
                serials.append(POSSerial{QStringLiteral("S%1-%2").arg(number).arg(i), code, std::nullopt,
                                         pick(3) ? QStringLiteral("Active") : QStringLiteral("Delivered")});
        }
        POSItemRepository repository(m_database);
        await(repository.saveItems(items));
        await(repository.saveBatches(batches));
        await(repository.saveSerials(serials));
    }

    // One statement over the view: its conditions, one row per item code, the page.
    QStringList overTheView(int pageSize, const QList<Filter> &filters, bool hideUnavailable, int offset,
                            const QStringList &groups, bool advanced)
    {
        SqlParams params;
        const auto bind = [&params](SqlValue value) {
            params.push_back(std::move(value));
            return QStringLiteral("?%1").arg(params.size());
        };
        QStringList groupPlaceholders;
        for (const QString &group : groups)
            groupPlaceholders << bind(group);
        QStringList conditions{QStringLiteral("itemGroupId IN (%1)").arg(groupPlaceholders.join(',')),
                               "(status = 'Active' OR status IS NULL)",
                               "(expiryDate IS NULL OR expiryDate >= Date())"};
        if (hideUnavailable)
            conditions << "quantity > 0.0";
        QStringList matches;
        for (const Filter &filter : filters) {
            QString value = filter.value.toLower();
            value.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
            const QString match = QStringLiteral("%1 LIKE '%' || %2 || '%' ESCAPE '\\'").arg(filter.column, bind(value));
            matches << (advanced && filter.value.isEmpty() ? QStringLiteral("(%1 OR %2 IS NULL)").arg(match, filter.column)
                                                           : match);
        }
        if (!matches.isEmpty())
            conditions << '(' + matches.join(advanced ? " AND " : " OR ") + ')';
        const QString sql = QStringLiteral("SELECT * FROM POSItemView WHERE %1 GROUP BY id ORDER BY id LIMIT %2 OFFSET %3")
                                .arg(conditions.join(" AND "), bind(pageSize), bind(offset));
        QStringList found;
        for (const POSItemView &row : await(m_database->run([sql, params](SqlConnection &connection) {
                 return connection.query<POSItemView>(sql, params);
             }))) {
            QMap<QString, QString> matched;
            POSItemRepository::setMatchedFields(filters, row, matched);
            found << described(row.id, matched);
        }
        return found;
    }

    QStringList throughTheRepository(int pageSize, const QList<Filter> &filters, bool hideUnavailable, int offset,
                                     const QStringList &groups, bool advanced)
    {
        QList<LocalizedObject> groupObjects;
        for (const QString &group : groups)
            groupObjects.append(LocalizedObject(group, group));
        POSItemRepository repository(m_database);
        QStringList found;
        for (const SearchItemResult &result :
             await(repository.searchItems(pageSize, filters, hideUnavailable, offset, groupObjects,
                                          advanced ? POSItemRepository::advancedSearch
                                                   : POSItemRepository::standardSearch)))
            found << described(*result.item.id, result.matchedFields.value_or(QMap<QString, QString>()));
        return found;
    }

    static QString described(const QString &code, const QMap<QString, QString> &matched)
    {
        return matched.isEmpty() ? code : code + ' ' + matched.firstKey() + '=' + matched.first();
    }
};

QList<Filter> filtersFor(const QStringList &columns, const QStringList &values)
{
    QList<Filter> filters;
    for (qsizetype i = 0; i < columns.size(); ++i)
        filters.append(Filter{columns.at(i), values.value(i)});
    return filters;
}

} // namespace

TEST_F(POSItemSearchStatementTest, GivesThePagesOfOneStatementOverTheView)
{
    struct Query
    {
        QList<Filter> filters;
        bool advanced = false;
    };
    QList<Query> queries{{}, {filtersFor({"barcode"}, {"621"})}, {filtersFor({"status"}, {"deliv"})},
                         {filtersFor({"expiryDate"}, {"20"})}, {filtersFor({"quantity"}, {"1"})}};
    for (const char *text : {"para", "50%", "_", "l1", "l12-1", "s4", "62", "ing-3", "it01", "g2", "zzz", ""}) {
        queries.append({filtersFor(searchColumns, QStringList(searchColumns.size(), QString::fromUtf8(text)))});
        queries.append({filtersFor(advancedColumns, QStringList(advancedColumns.size(), QString::fromUtf8(text))), true});
    }
    for (const QStringList &form : QList<QStringList>{{"", "para"},
                                                      {"", "", "l"},
                                                      {"", "", "", "", "s"},
                                                      {"", "zinc", "", "", "", "", "ing"},
                                                      {"it0", "", "", "g1"},
                                                      {"", "", "", "", "", "", "ing-2"},
                                                      {"", "", "-1", "", "-2"}})
        queries.append({filtersFor(advancedColumns, form), true});

    const QList<QStringList> groupLists{{"G0", "G1", "G2"}, {"G1"}, {}};
    for (const Query &query : queries) {
        for (const QStringList &groups : groupLists) {
            for (const bool hide : {false, true}) {
                for (const auto &[pageSize, offset] : {std::pair{7, 0}, {7, 7}, {100, 0}, {0, 0}}) {
                    SCOPED_TRACE(::testing::Message()
                                 << (query.filters.isEmpty() ? QString() : query.filters.front().value).toStdString()
                                 << " filters " << query.filters.size() << (query.advanced ? " advanced" : " standard")
                                 << " groups " << groups.size() << " hide " << hide << " page " << pageSize << '+'
                                 << offset);
                    ASSERT_EQ(throughTheRepository(pageSize, query.filters, hide, offset, groups, query.advanced),
                              overTheView(pageSize, query.filters, hide, offset, groups, query.advanced));
                }
            }
        }
    }
}
