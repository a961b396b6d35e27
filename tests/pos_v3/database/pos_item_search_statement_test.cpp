#include "pharmacy_catalogue.h"
#include "pos_item_catalogue.h"
#include "pos_store_fixture.h"
#include "support/await.h"
#include "support/test_time.h"

#include "pos_v3/database/repositories/pos_item_repository.h"

#include <QDate>
#include <QTest>

#include <sqlite3.h>

#include <chrono>
#include <functional>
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

// Letter case as a shop reads it, written apart from the app's own: the small letters Qt gives, the
// Turkish dotted and dotless i as i, a final sigma and a micro sign as the letters they are, and
// Greek vowels without tonos or dialytika, since Greek capitals are written without them.
QString shopFolded(const QString &text)
{
    QString small = text;
    small.replace(QChar(0x0130), u'i').replace(QChar(0x0131), u'i');
    small = small.toLower().replace(QChar(0x03C2), QChar(0x03C3)).replace(QChar(0x00B5), QChar(0x03BC));
    QString folded;
    for (const QChar character : std::as_const(small)) {
        if (character.script() != QChar::Script_Greek) {
            folded += character;
            continue;
        }
        for (const QChar part : QString(character).normalized(QString::NormalizationForm_D)) {
            if (part != QChar(0x0301) && part != QChar(0x0308))
                folded += part;
        }
    }
    return folded;
}

// shop_fold(text) for the plain statement, NULL for NULL.
void shopFold(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray folded =
        shopFolded(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(arguments[0])), sqlite3_value_bytes(arguments[0])))
            .toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

QList<Filter> filtersFor(const QStringList &columns, const QStringList &values)
{
    QList<Filter> filters;
    for (qsizetype i = 0; i < columns.size(); ++i)
        filters.append(Filter{columns.at(i), values.value(i)});
    return filters;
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
        // Texts in other scripts: Arabic, Latin in both cases, and non-Latin capitals, which the search
        // finds by their small letters as well.
        const QStringList titles{"باراسيتامول ٥٠٠", "أموكسيسيلين شراب", "AMOXICILLIN Forte", "amoxicillin junior",
                                 "ÉLAN crème",       "élan gel",         "ΑΛΦΑ beta",         "Ωmega 3"};
        for (qsizetype i = 0; i < titles.size(); ++i)
            items.append(catalogueItem(QStringLiteral("NM%1").arg(i), titles.at(i), QStringLiteral("G%1").arg(i % 3), 2,
                                       {QStringLiteral("62212345%1").arg(i)}));
        POSItemRepository repository(m_database);
        await(repository.saveItems(items));
        await(repository.saveBatches(batches));
        await(repository.saveSerials(serials));
        waitForIndex();
    }

    // The index reads what was written in the background: until it has, the search reads the items
    // alone. Then it clears what an earlier form of it left.
    void waitForIndex()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return !m_database->isCatchingUpItemSearchIndex() && count("vendora_item_folds_noted") == 0
                   && count("vendora_item_folds_building") == 0;
        }, TestTime::limit(20000)));
    }

    // Every group of the fixture, in stock or not: the page of a standard search as the repository
    // gives it, which must be the view's.
    QStringList standardPage(const QString &text)
    {
        const QStringList groups{"G0", "G1", "G2", "G3"};
        const QList<Filter> filters = filtersFor(searchColumns, QStringList(searchColumns.size(), text));
        const QStringList found = throughTheRepository(100, filters, false, 0, groups, false);
        EXPECT_EQ(found, overTheView(100, filters, false, 0, groups, false)) << text.toStdString();
        return found;
    }

    void reopen()
    {
        const QString path = m_database->path();
        m_database.reset();
        m_database = await(POSDatabase::open(path));
    }

    // 12,000 items another writer left, which the index reads after the open.
    void reopenWithBulkItemsToIndex()
    {
    exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 12000) "
         "INSERT INTO POSItemEntity (itemCode, itemTitle, itemGroupId, isBatchRequired, isSerialRequired, "
         "maxAllowedDiscountPercent, priceListRate, quantity, defaultUOM, description) "
         "SELECT printf('BLK%05d', x), 'Bulk ' || (x % 40), 'G1', 0, 0, 0, 1, 1, 'Box', '' FROM n");
    exec("DROP TABLE vendora_item_folds");
    reopen();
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
            QString value = shopFolded(filter.value);
            value.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
            const QString match = QStringLiteral("shop_fold(%1) LIKE '%' || %2 || '%' ESCAPE '\\'").arg(filter.column, bind(value));
            matches << (advanced && filter.value.isEmpty() ? QStringLiteral("(%1 OR %2 IS NULL)").arg(match, filter.column)
                                                           : match);
        }
        if (!matches.isEmpty())
            conditions << '(' + matches.join(advanced ? " AND " : " OR ") + ')';
        const QString sql = QStringLiteral("SELECT * FROM POSItemView WHERE %1 GROUP BY id ORDER BY id LIMIT %2 OFFSET %3")
                                .arg(conditions.join(" AND "), bind(pageSize), bind(offset));
        QStringList found;
        for (const POSItemView &row : await(m_database->run([sql, params](SqlConnection &connection) {
                 sqlite3_create_function_v2(connection.handle().getHandle(), "shop_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                            nullptr, &shopFold, nullptr, nullptr, nullptr);
                 return connection.query<POSItemView>(sql, params);
             }))) {
            found << described(row.id, matchedFields(filters, row));
        }
        return found;
    }

    // The batch number the third filter names whole, or else the serial number holding the fifth's text.
    static QMap<QString, QString> matchedFields(const QList<Filter> &filters, const POSItemView &row)
    {
        const auto given = [&filters](qsizetype at) { return filters.size() > at && !filters.at(at).value.isEmpty(); };
        if (given(2) && row.batchNumber && shopFolded(*row.batchNumber) == shopFolded(filters.at(2).value))
            return {{QStringLiteral("batchNumber"), *row.batchNumber}};
        if (given(4) && row.serialNumber && shopFolded(*row.serialNumber).contains(shopFolded(filters.at(4).value)))
            return {{QStringLiteral("serialNumber"), *row.serialNumber}};
        return {};
    }

    QStringList throughTheRepository(int pageSize, const QList<Filter> &filters, bool hideUnavailable, int offset,
                                     const QStringList &groups, bool advanced,
                                     std::chrono::milliseconds unheldReading = std::chrono::hours(1))
    {
        QList<LocalizedObject> groupObjects;
        for (const QString &group : groups)
            groupObjects.append(LocalizedObject(group, group));
        POSItemRepository repository(m_database, unheldReading);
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
    for (const char *text : {"para", "50%", "_", "l1", "l12-1", "s4", "62", "ing-3", "it01", "g2", "zzz", "",
                             "باراسيتامول", "أموكسي", "amox", "moxi", "AMOXI", "cillin f", "élan", "ÉLAN", "crème",
                             "αλφα", "ΑΛΦΑ", "ωmega", "6221234", "2345", "t01", "l12", "s4-", "zzzz", "ing-", "ng-",
                             "a\"b\"c", "(it0)*", "{it0} :", "50% -", "pa", "ac", "1", "a", "Z", "%", " ", "-2", "ب",
                             "٥", "é", "É", "Ω", "ω", "qx", "q", "\u00a0", "amoxicillin jun", "AMOXICILLIN F", "moxicillin x"}) {
        queries.append({filtersFor(searchColumns, QStringList(searchColumns.size(), QString::fromUtf8(text)))});
        queries.append({filtersFor(advancedColumns, QStringList(advancedColumns.size(), QString::fromUtf8(text))), true});
    }
    for (const QStringList &form : QList<QStringList>{{"", "para"},
                                                      {"", "pa"},
                                                      {"1", "a"},
                                                      {"", "", "", "", "", "", "1"},
                                                      {"", "c", "", "", "", "", "g"},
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

// Capitals as each script writes them find the small letters and the other way round: Turkish
// writes the capital of i as İ and the small of I as ı, Greek leaves the accents off its capitals.
// An index an older version built, which held these texts as they were written, is built anew.
TEST_F(POSItemSearchStatementTest, CapitalsAsEachScriptWritesThemFindTheirItems)
{
    POSItemRepository repository(m_database);
    await(repository.saveItems({catalogueItem("TR1", "İbuprofen 400 mg", "G3", 2), catalogueItem("TR2", "KARIN AĞRISI şurubu", "G3", 2),
                                catalogueItem("TR3", "ılık su", "G3", 2), catalogueItem("TR4", "İLAÇ ŞURUBU", "G3", 2),
                                catalogueItem("GR1", "Φαρμακεία", "G3", 2), catalogueItem("GR2", "ΣΙΡΟΠΙ ΓΙΑ ΤΟ ΒΗΧΑ", "G3", 2),
                                catalogueItem("GR3", "Ϊώδιο διάλυμα", "G3", 2)}));
    await(repository.saveBatches({POSBatch{"LOT-İ1", std::nullopt, std::nullopt, "TR1", 2}}));
    await(repository.saveSerials({POSSerial{"SN-ΑΣ-7", "GR1", std::nullopt, "Active"}}));
    struct Case
    {
        const char *typed;
        QStringList found;
    };
    const QList<Case> cases{
        {"ibuprofen", {"TR1"}},         {"İBUPROFEN", {"TR1"}},         {"IBUPROFEN", {"TR1"}},
        {"karın ağrısı", {"TR2"}},      {"KARIN AĞRISI", {"TR2"}},      {"ILIK", {"TR3"}},
        {"ilaç şurubu", {"TR4"}},       {"şurubu", {"TR2", "TR4"}},     {"ΦΑΡΜΑΚΕΙΑ", {"GR1"}},
        {"φαρμακεια", {"GR1"}},         {"σιρόπι", {"GR2"}},            {"Σιρόπι για", {"GR2"}},
        {"ιωδιο", {"GR3"}},             {"ΪΏΔΙΟ", {"GR3"}},             {"lot-i1", {"TR1 batchNumber=LOT-İ1"}},
        {"sn-ας", {"GR1 serialNumber=SN-ΑΣ-7"}},
    };
    const auto searchAll = [&] {
        for (const Case &c : cases) {
            const QString typed = QString::fromUtf8(c.typed);
            EXPECT_EQ(standardPage(typed), c.found) << c.typed;
            const QList<Filter> title = filtersFor(advancedColumns, {"", typed});
            EXPECT_EQ(throughTheRepository(20, title, false, 0, {"G3"}, true), overTheView(20, title, false, 0, {"G3"}, true)) << c.typed;
        }
    };
    searchAll();

    // The index as the version before left it: its tables under their earlier name, claiming every
    // item while holding none of their texts as this version folds them.
    for (const QString &trigger : texts("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'vendora_item_folds%'"))
        exec(QStringLiteral("DROP TRIGGER `%1`").arg(trigger));
    exec("DROP TABLE vendora_item_folds; DROP TABLE vendora_item_folds_texts; DROP TABLE vendora_item_folds_noted;"
         "DROP TABLE vendora_item_folds_building;"
         "CREATE TABLE `vendora_item_pieces_texts` (id INTEGER PRIMARY KEY, itemCode TEXT NOT NULL UNIQUE, texts TEXT NOT NULL);"
         "INSERT INTO vendora_item_pieces_texts (id, itemCode, texts) SELECT rowid, itemCode, '' FROM POSItemEntity;"
         "CREATE TABLE `vendora_item_pieces_noted` (itemCode TEXT NOT NULL);"
         "CREATE INDEX `vendora_item_pieces_noted_itemCode` ON `vendora_item_pieces_noted` (itemCode);"
         "CREATE TABLE `vendora_item_pieces_building` (lastItemCode TEXT);"
         "CREATE VIRTUAL TABLE `vendora_item_pieces` USING fts5(pieces, content = '', detail = full, columnsize = 0, tokenize = 'ascii');"
         "CREATE TRIGGER `vendora_item_pieces_POSItemEntity_insert` AFTER INSERT ON `POSItemEntity` BEGIN "
         "INSERT INTO `vendora_item_pieces_noted` (itemCode) VALUES (new.itemCode); END");
    reopen();
    waitForIndex();
    EXPECT_EQ(count("sqlite_master", "name LIKE 'vendora_item_pieces%'"), 0);
    EXPECT_EQ(count("vendora_item_folds_texts"), count("POSItemEntity"));
    searchAll();
}

// Where the index names a few candidates, each looks its own batches, serials and ingredients up: an
// advanced form with texts for those tables, looked up or too short to be, gives the view's pages.
TEST_F(POSItemSearchStatementTest, CandidatesTheIndexNamesPassTheTestsOfTheirOwnRows)
{
    const QList<QStringList> forms{{"", "", "l12"},
                                   {"", "", "", "", "s4-"},
                                   {"", "", "l1-", "", "s1-"},
                                   {"", "", "l2", "", "", "", "ing-"},
                                   {"", "", "", "", "s", "", "ing-1"},
                                   {"", "zinc", "l", "", "s2", "", "ing"},
                                   {"it0", "", "-1", "", "-1", "", "g-2"}};
    for (const QStringList &form : forms) {
        const QList<Filter> filters = filtersFor(advancedColumns, form);
        for (const QStringList &groups : QList<QStringList>{{"G0", "G1", "G2"}, {"G2"}}) {
            for (const bool hide : {false, true}) {
                for (const auto &[pageSize, offset] : {std::pair{3, 0}, {3, 3}, {100, 0}}) {
                    SCOPED_TRACE(::testing::Message() << form.join('|').toStdString() << " groups " << groups.size()
                                                      << " hide " << hide << " page " << pageSize << '+' << offset);
                    ASSERT_EQ(throughTheRepository(pageSize, filters, hide, offset, groups, true),
                              overTheView(pageSize, filters, hide, offset, groups, true));
                }
            }
        }
    }
}

// Past the index's limit of items holding a text, the page is read in code order instead, a slice
// at a time: the pages must still be the view's, near the start and deep in the list. Texts many
// items hold each may be held by few together, and a short text by many stored ingredients.
TEST_F(POSItemSearchStatementTest, ManyItemsHoldingTheTextGiveTheViewsPages)
{
    QList<POSItem> items;
    for (int number = 0; number < 5200; ++number) {
        POSItem item = catalogueItem(QStringLiteral("TAB%1").arg(number, 4, 10, QLatin1Char('0')),
                                     QStringLiteral("%1 %2").arg(number < 4100 ? "Tablet" : "Syrup").arg(number % 50),
                                     QStringLiteral("G%1").arg(number % 4), number % 3 - 1, {QStringLiteral("629%1").arg(number)});
        ItemDrugInfo &info = item.drugInfo.emplace();
        info.activeIngredients = {QStringLiteral("ing-%1").arg(number % 700)};
        if (number >= 1100)
            info.activeIngredients << QStringLiteral("Aspirin");
        items.append(item);
    }
    await(POSItemRepository(m_database).saveItems(items));
    waitForIndex();

    const QList<std::pair<QList<Filter>, bool>> queries{
        {filtersFor(searchColumns, QStringList(searchColumns.size(), "tablet")), false},
        {filtersFor(searchColumns, QStringList(searchColumns.size(), "629")), false},
        {filtersFor(searchColumns, QStringList(searchColumns.size(), "TAB0")), false},
        {filtersFor(searchColumns, QStringList(searchColumns.size(), "1")), false},
        {filtersFor(searchColumns, QStringList(searchColumns.size(), "sy")), false},
        {filtersFor(advancedColumns, {"tab", "tablet 4"}), true},
        {filtersFor(advancedColumns, {"", "tablet"}), true},
        {filtersFor(advancedColumns, {"", "tablet", "", "", "", "", "aspirin"}), true},
        {filtersFor(advancedColumns, {"", "syr", "", "", "", "", "ing-1"}), true},
        {filtersFor(advancedColumns, {"", "", "", "", "", "", "1"}), true},
        {filtersFor(advancedColumns, {"", "t", "", "", "", "", "ing-6"}), true},
        {filtersFor(advancedColumns, {"", "syrup", "", "", "", "", "ing-69"}), true},
    };
    for (const auto &[filters, advanced] : queries) {
        for (const QStringList &groups : QList<QStringList>{{"G0", "G1", "G2"}, {"G3"}}) {
            for (const bool hide : {false, true}) {
                for (const auto &[pageSize, offset] : {std::pair{12, 0}, {100, 2500}, {12, 3890}}) {
                    SCOPED_TRACE(::testing::Message() << filters.at(advanced ? 1 : 0).value.toStdString() << " groups "
                                                      << groups.size() << " hide " << hide << " page " << offset);
                    ASSERT_EQ(throughTheRepository(pageSize, filters, hide, offset, groups, advanced),
                              overTheView(pageSize, filters, hide, offset, groups, advanced));
                }
            }
        }
    }
}

// The search finds what the tables hold after every write, the repository's or another writer's,
// and a store whose index is missing, in part or whole, gets it back when it is opened.
TEST_F(POSItemSearchStatementTest, FindsWhatTheTablesHoldAfterEveryWrite)
{
    POSItemRepository repository(m_database);
    POSItem item = catalogueItem("WRT1", "Quinine syrup", "G3", 4, {"QQC-100"});
    await(repository.saveItems({item}));
    await(repository.saveBatches({POSBatch{"QQB-1", std::nullopt, std::nullopt, "WRT1", 2}}));
    await(repository.saveSerials({POSSerial{"QQS-1", "WRT1", std::nullopt, "Active"}}));
    for (const char *text : {"quinine", "qqc-1", "qqb-"})
        EXPECT_EQ(standardPage(text), QStringList{"WRT1"}) << text;
    EXPECT_EQ(standardPage("qqs-1"), QStringList{"WRT1 serialNumber=QQS-1"});

    item.title = "Nystatin drops";
    item.description = "For the mouth";
    await(repository.saveItems({item}));
    EXPECT_EQ(standardPage("nystatin"), QStringList{"WRT1"});
    EXPECT_EQ(standardPage("quinine"), QStringList());

    struct Write
    {
        const char *sql;
        const char *text;
        QStringList found;
    };
    const QList<Write> writes{
        {"UPDATE POSItemEntity SET itemTitle = 'Zinc drops' WHERE itemCode = 'WRT1'", "nystatin", {}},
        {"UPDATE POSItemEntity SET description = 'Keep cold' WHERE itemCode = 'WRT1'", "keep col", {"WRT1"}},
        {"UPDATE POSItemBarcodeEntity SET barcode = 'QQC-200' WHERE itemCode = 'WRT1'", "qqc-1", {}},
        {"UPDATE POSItemBarcodeEntity SET barcode = 'QQC-300' WHERE itemCode = 'WRT1'", "qqc-3", {"WRT1"}},
        {"INSERT INTO POSItemSerialEntity (serialNumber, itemCode, status) VALUES ('QQS-2', 'WRT1', 'Active')", "qqs-2",
         {"WRT1 serialNumber=QQS-2"}},
        {"DELETE FROM POSItemBatchEntity WHERE batchId = 'QQB-1'", "qqb-", {}},
        {"DELETE FROM POSItemSerialEntity WHERE itemCode = 'WRT1'", "qqs-", {}},
        {"UPDATE POSItemEntity SET itemCode = 'WRT2' WHERE itemCode = 'WRT1'", "wrt2", {"WRT2"}},
        {"DELETE FROM POSItemEntity WHERE itemCode = 'WRT2'", "keep col", {}},
    };
    for (const Write &write : writes) {
        SCOPED_TRACE(write.sql);
        exec(QString::fromUtf8(write.sql));
        EXPECT_EQ(standardPage(QString::fromUtf8(write.text)), write.found);
    }

    // The ingredients' values follow every writer too.
    exec("INSERT INTO POSItemEntity (itemCode, itemTitle, itemGroupId, isBatchRequired, isSerialRequired, "
         "maxAllowedDiscountPercent, priceListRate, quantity, defaultUOM, description) "
         "VALUES ('WRT3', 'Plain', 'G3', 0, 0, 0, 1, 1, 'Box', '')");
    for (const char *write : {"INSERT INTO POSDrugItemActiveIngredientEntity (itemCode, drugActiveIngredient) VALUES ('WRT3', 'QQI-7')",
                              "UPDATE POSDrugItemActiveIngredientEntity SET drugActiveIngredient = 'QQJ-8' WHERE itemCode = 'WRT3'"}) {
        SCOPED_TRACE(write);
        exec(QString::fromUtf8(write));
        for (const char *text : {"qqi-7", "qqj-8", "qq"}) {
            const QList<Filter> filters = filtersFor(advancedColumns, {"", "", "", "", "", "", QString::fromUtf8(text)});
            EXPECT_EQ(throughTheRepository(10, filters, false, 0, {"G3"}, true), overTheView(10, filters, false, 0, {"G3"}, true))
                << text;
        }
    }

    // An index lost in part or whole, or left in an earlier form by an older version, is made again.
    const QStringList rebuilds{
        "DROP TABLE vendora_item_folds",
        "DROP TRIGGER vendora_item_folds_POSItemBarcodeEntity_update",
        "DROP TABLE vendora_item_folds_texts",
        "CREATE TABLE vendora_search_POSItemEntity_pending (rowKey TEXT NOT NULL);"
        "CREATE TRIGGER vendora_search_POSItemEntity_insert AFTER INSERT ON POSItemEntity BEGIN "
        "INSERT INTO vendora_search_POSItemEntity_pending (rowKey) VALUES (new.itemCode); END;"
        "CREATE VIRTUAL TABLE vendora_search_POSItemBatchEntity USING fts5(batchId, tokenize = 'trigram')",
        "CREATE TABLE vendora_item_grams_texts (itemCode TEXT PRIMARY KEY, id INTEGER NOT NULL UNIQUE, texts TEXT NOT NULL) "
        "WITHOUT ROWID;"
        "INSERT INTO vendora_item_grams_texts SELECT itemCode, rowid, itemTitle FROM POSItemEntity;"
        "CREATE TABLE vendora_item_grams_noted (itemCode TEXT NOT NULL);"
        "CREATE TRIGGER vendora_item_grams_POSItemEntity_insert AFTER INSERT ON POSItemEntity BEGIN "
        "INSERT INTO vendora_item_grams_noted (itemCode) VALUES (new.itemCode); END;"
        "CREATE VIRTUAL TABLE vendora_item_grams USING fts5(pieces, content = '', detail = none, columnsize = 0, tokenize = 'ascii');"
        "INSERT INTO vendora_item_grams (rowid, pieces) SELECT rowid, itemCode FROM POSItemEntity"};
    for (const QString &rebuild : rebuilds) {
        SCOPED_TRACE(rebuild.toStdString());
        exec(rebuild);
        reopen();
        EXPECT_TRUE(m_database->hasItemSearchIndex());
        EXPECT_EQ(standardPage("amoxicillin"), (QStringList{"NM2", "NM3"}));
        EXPECT_EQ(standardPage("6221234"), (QStringList{"NM0", "NM1", "NM2", "NM3", "NM4", "NM5", "NM6", "NM7"}));
        waitForIndex();
        EXPECT_EQ(count("vendora_item_folds_texts"), count("POSItemEntity"));
        EXPECT_EQ(count("sqlite_master", "name LIKE 'vendora_search_%' OR name LIKE 'vendora_item_grams%'"), 0);
        EXPECT_EQ(standardPage("6221234"), (QStringList{"NM0", "NM1", "NM2", "NM3", "NM4", "NM5", "NM6", "NM7"}));
    }
}

// Rows another writer left to index are indexed after the open, a step at a time, while searches
// read the items and find what the view finds.
TEST_F(POSItemSearchStatementTest, AStoreOpensWithoutIndexingWhatWasWrittenAndIndexesItAfterwards)
{
    reopenWithBulkItemsToIndex();
    const qint64 items = count("POSItemEntity");
    EXPECT_LT(count("vendora_item_folds_texts"), items);
    EXPECT_LT(m_database->itemSearchIndexProgress(), 1);
    // Writes at both ends of the items while the index reads every item, on a connection of its
    // own: each item written is read again.
    await(POSItemRepository(m_database).save(catalogueItem("BLK99999", "Fresh mint", "G1", 3)));
    exec("UPDATE POSItemEntity SET itemTitle = 'Renamed mint' WHERE itemCode IN ('BLK00017', 'BLK11997')");
    exec("DELETE FROM POSItemEntity WHERE itemCode IN ('BLK00057', 'BLK11957')");
    // A search that may read the items the index does not hold for as long as it takes finds the
    // view's page; one that may not shows the start of it, at least as far as the index holds.
    for (const char *text : {"bulk 17", "blk0", "k 3", "zz"}) {
        SCOPED_TRACE(text);
        const QList<Filter> filters = filtersFor(searchColumns, QStringList(searchColumns.size(), text));
        const QStringList page = overTheView(20, filters, false, 40, {"G1"}, false);
        EXPECT_EQ(throughTheRepository(20, filters, false, 40, {"G1"}, false), page);
        const QStringList held = texts("SELECT coalesce(lastItemCode, '') FROM vendora_item_folds_building");
        const QStringList hurried = throughTheRepository(20, filters, false, 40, {"G1"}, false, std::chrono::milliseconds(0));
        EXPECT_EQ(hurried, page.first(hurried.size()));
        const QString heldUpTo = held.isEmpty() ? QStringLiteral("\uffff") : held.front();
        EXPECT_GE(hurried.size(), std::ranges::count_if(page, [&heldUpTo](const QString &code) { return code <= heldUpTo; }));
    }
    waitForIndex();
    EXPECT_EQ(count("vendora_item_folds_texts"), count("POSItemEntity"));
    EXPECT_EQ(m_database->itemSearchIndexProgress(), 1);
    for (const char *text : {"bulk 17", "mint", "blk0005", "blk1195"}) {
        const QList<Filter> filters = filtersFor(searchColumns, QStringList(searchColumns.size(), text));
        EXPECT_EQ(throughTheRepository(20, filters, false, 40, {"G1"}, false), overTheView(20, filters, false, 40, {"G1"}, false))
            << text;
        EXPECT_EQ(throughTheRepository(20, filters, false, 0, {"G1"}, false), overTheView(20, filters, false, 0, {"G1"}, false))
            << text;
    }
    EXPECT_EQ(standardPage("mint"), (QStringList{"BLK00017", "BLK11997", "BLK99999"}));

    // The index reads every item again and has come half way: a search with no time for the items
    // it does not hold still finds what it holds, however many items that takes to read, and the
    // item whose whole code was typed.
    exec("INSERT INTO vendora_item_folds_building (lastItemCode) VALUES ('BLK06000')");
    const auto hurried = [this](const char *text, int offset) {
        const QList<Filter> filters = filtersFor(searchColumns, QStringList(searchColumns.size(), text));
        return throughTheRepository(20, filters, false, offset, {"G1"}, false, std::chrono::milliseconds(0));
    };
    const QList<Filter> blk0 = filtersFor(searchColumns, QStringList(searchColumns.size(), "blk0"));
    const QStringList deepPage = overTheView(20, blk0, false, 3000, {"G1"}, false);
    ASSERT_EQ(deepPage.size(), 20);
    EXPECT_EQ(hurried("blk0", 3000), deepPage);
    for (const char *code : {"BLK11990", "blk11990"})
        EXPECT_EQ(hurried(code, 0), QStringList{"BLK11990"}) << code;
    EXPECT_EQ(hurried("BLK11957", 0), QStringList()) << "deleted";
}

// The list asks its pages one after another, and each reads on from where the last ended, as long
// as nothing was written since: a write of the store's own or of another connection before those
// pages, or stock running out, moves the items of the pages after it.
TEST_F(POSItemSearchStatementTest, APageReadOnFromWhereTheLastEndedFollowsEveryWriteBefore)
{
    struct Write
    {
        const char *name;
        std::function<void()> write;
    };
    const QList<Write> writes{
        {"the store saves an item before them",
         [this] { await(POSItemRepository(m_database).saveItems({catalogueItem("IT000A", "Para new", "G0", 2)})); }},
        {"another connection deletes an item before them",
         [this] {
             SqlConnection other(m_database->path(), false);
             other.execute(QStringLiteral("DELETE FROM POSItemEntity WHERE itemCode = 'IT000A'"));
         }},
        {"the first items run out of stock",
         [this] {
             exec("UPDATE POSItemEntity SET quantity = 0 WHERE itemCode IN "
                  "(SELECT itemCode FROM POSItemEntity ORDER BY itemCode LIMIT 3)");
         }},
    };
    const QStringList groups{"G0", "G1", "G2"};
    for (const auto &[filters, advanced] : {std::pair{filtersFor(searchColumns, QStringList(searchColumns.size(), "a")), false},
                                            std::pair{QList<Filter>(), false},
                                            std::pair{filtersFor(advancedColumns, {"it0", "", "l"}), true}}) {
        const auto pageAt = [&, &filters = filters, advanced = advanced](int offset) {
            ASSERT_EQ(throughTheRepository(5, filters, true, offset, groups, advanced), overTheView(5, filters, true, offset, groups, advanced))
                << "offset " << offset;
        };
        for (const Write &write : writes) {
            SCOPED_TRACE(::testing::Message() << write.name << ", " << filters.size() << " filters");
            for (const int offset : {0, 5, 10})
                ASSERT_NO_FATAL_FAILURE(pageAt(offset));
            write.write();
            for (const int offset : {15, 10, 20})
                ASSERT_NO_FATAL_FAILURE(pageAt(offset));
        }
    }
}

// Items another writer changed are read again at once, and searches read them whole meanwhile:
// there is no catalogue to prepare.
TEST_F(POSItemSearchStatementTest, ItemsAnotherWriterChangedLeaveNothingToPrepare)
{
    exec("UPDATE POSItemEntity SET itemTitle = 'Renamed para' WHERE itemCode = 'NM0'");
    ASSERT_GT(count("vendora_item_folds_noted"), 0);
    reopen();
    EXPECT_EQ(m_database->itemSearchIndexProgress(), 1);
    EXPECT_EQ(standardPage("renamed para"), QStringList{"NM0"});
}

// A store closed while its index reads every item keeps what was read, and goes on at the next open.
TEST_F(POSItemSearchStatementTest, AStoreClosedWhileItsIndexCatchesUpGoesOnAtTheNextOpen)
{
    reopenWithBulkItemsToIndex();
    ASSERT_TRUE(m_database->isCatchingUpItemSearchIndex());
    reopen();
    waitForIndex();
    EXPECT_EQ(count("vendora_item_folds_texts"), count("POSItemEntity"));
    EXPECT_EQ(m_database->itemSearchIndexProgress(), 1);
    EXPECT_EQ(standardPage("bulk 17").size(), 100);
}

// A catalogue shaped like a real one, downloaded as the master-data download writes it and then grown
// by pages whose codes come in no particular order: for texts drawn from it (1 to 12 characters,
// their case changed, from every field, on the first and later pages), the search gives the view's
// pages.
TEST_F(POSItemSearchStatementTest, ACatalogueShapedLikeARealOneGivesTheViewsPages)
{
    PharmacyCatalogue catalogue;
    POSItemRepository repository(m_database);
    await(catalogue.download(repository, 900));
    PharmacyCatalogue::Random random{5};
    QList<PharmacyCatalogue::Entry> later;
    for (int entry = 0; entry < 600; ++entry)
        later.insert(random.below(int(later.size()) + 1), catalogue.next());
    QList<POSBatch> batches;
    QList<POSSerial> serials;
    for (qsizetype first = 0; first < later.size(); first += 100) {
        QList<POSItem> items;
        QList<ItemPrice> prices;
        for (const PharmacyCatalogue::Entry &entry : later.mid(first, 100)) {
            items << entry.item;
            prices += entry.prices;
            batches += entry.batches;
            serials += entry.serials;
        }
        await(repository.saveItems(items));
        await(repository.saveItemPrices(prices));
    }
    await(repository.saveBatches(batches));
    await(repository.saveSerials(serials));
    waitForIndex();
    EXPECT_EQ(texts("SELECT count(*) FROM vendora_item_folds_texts AS k WHERE EXISTS (SELECT 1 FROM vendora_item_folds_texts "
                    "AS n WHERE n.itemCode > k.itemCode AND n.id < k.id)"),
              QStringList{"0"});

    PharmacyCatalogue drawn;
    std::vector<PharmacyCatalogue::Entry> entries;
    for (int entry = 0; entry < 1500; ++entry)
        entries.push_back(drawn.next());
    const QStringList groups = PharmacyCatalogue::groupIds();
    for (int draw = 0; draw < 160; ++draw) {
        const PharmacyCatalogue::Entry &entry = random.pick(entries);
        const auto [column, text] = random.pick(PharmacyCatalogue::texts(entry));
        const QString typed = PharmacyCatalogue::typedPart(text, 1 + random.below(12), random);
        QStringList someGroups;
        for (int group = 0; group < 3; ++group)
            someGroups << random.pick(groups);
        QList<std::pair<QList<Filter>, bool>> queries;
        if (searchColumns.contains(column))
            queries.append({filtersFor(searchColumns, QStringList(searchColumns.size(), typed)), false});
        if (advancedColumns.contains(column)) {
            QStringList form(advancedColumns.size());
            form[advancedColumns.indexOf(column)] = typed;
            if (entry.item.drugInfo && !entry.item.drugInfo->activeIngredients.isEmpty() && random.chance(30)) {
                form[1] = PharmacyCatalogue::typedPart(*entry.item.title, 1 + random.below(6), random);
                form[6] = PharmacyCatalogue::typedPart(random.pick(entry.item.drugInfo->activeIngredients), 1 + random.below(6), random);
            }
            queries.append({filtersFor(advancedColumns, form), true});
        }
        for (const auto &[filters, advanced] : queries) {
            for (const QStringList &inGroups : {groups, someGroups}) {
                const bool hide = random.chance(50);
                for (const int offset : {0, 12 * (1 + random.below(49))}) {
                    SCOPED_TRACE(::testing::Message() << column.toStdString() << " \"" << typed.toStdString() << "\""
                                                      << (advanced ? " advanced" : " standard") << " groups " << inGroups.size()
                                                      << " hide " << hide << " offset " << offset);
                    ASSERT_EQ(throughTheRepository(12, filters, hide, offset, inGroups, advanced),
                              overTheView(12, filters, hide, offset, inGroups, advanced));
                }
            }
        }
    }
}

// Codes that crowd between two neighbours use up the room between their numbers in the index; the
// items around are then numbered anew, and the index keeps the order of the codes.
TEST_F(POSItemSearchStatementTest, CodesCrowdingBetweenTwoNeighboursKeepTheIndexInCodeOrder)
{
    POSItemRepository repository(m_database);
    await(repository.saveItems({catalogueItem("P-X-1", "Crowded", "G1", 1), catalogueItem("P-X-2", "Crowded", "G1", 1)}));
    const QStringList before = texts("SELECT id FROM vendora_item_folds_texts WHERE itemCode = 'P-X-2'");
    QString code = QStringLiteral("P-X-1");
    for (int crowded = 0; crowded < 100; ++crowded) {
        code += QLatin1Char('9');
        await(repository.saveItems({catalogueItem(code, "Crowded", "G1", 1)}));
    }
    EXPECT_NE(texts("SELECT id FROM vendora_item_folds_texts WHERE itemCode = 'P-X-2'"), before);
    EXPECT_EQ(texts("SELECT count(*) FROM vendora_item_folds_texts AS k WHERE EXISTS (SELECT 1 FROM vendora_item_folds_texts "
                    "AS n WHERE n.itemCode > k.itemCode AND n.id < k.id)"),
              QStringList{"0"});
    for (const char *text : {"crowded", "p-x-1", "99999", "9999999999999999999999999999999999"}) {
        const QList<Filter> filters = filtersFor(searchColumns, QStringList(searchColumns.size(), text));
        for (const auto &[pageSize, offset] : {std::pair{5, 0}, {5, 5}, {7, 14}, {100, 0}}) {
            SCOPED_TRACE(::testing::Message() << text << " page " << pageSize << '+' << offset);
            ASSERT_EQ(throughTheRepository(pageSize, filters, false, offset, {"G1"}, false),
                      overTheView(pageSize, filters, false, offset, {"G1"}, false));
        }
    }
}
