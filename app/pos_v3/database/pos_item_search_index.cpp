#include "pos_item_search_index.h"

#include "pos_query_indexes.h"
#include "sql_connection.h"

#include <SQLiteCpp/Exception.h>

#include <QList>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// The stored active ingredients, each once with a number of its own, kept by triggers: an ingredient
// filter tests these few values, not every ingredient row, and the items' index holds the numbers
// of each item's ingredients. Values are never removed, so a number never changes its value.
namespace IngredientValues {

const QString table = POSQueryIndexes::namePrefix + QStringLiteral("search_ingredients");
const QString source = QStringLiteral("POSDrugItemActiveIngredientEntity");
// The items' index column of the keys of their ingredients.
const QString keysColumn = QStringLiteral("ingredientKeys");

QString noteNew()
{
    return QStringLiteral("INSERT INTO `%1` (value) SELECT new.drugActiveIngredient WHERE new.drugActiveIngredient IS NOT NULL "
                          "AND NOT EXISTS (SELECT 1 FROM `%1` WHERE value = new.drugActiveIngredient); ")
        .arg(table);
}

QList<std::pair<QString, QString>> objects()
{
    return {
        {table, QStringLiteral("CREATE TABLE `%1` (id INTEGER PRIMARY KEY, value TEXT NOT NULL UNIQUE)").arg(table)},
        {table + QStringLiteral("_insert"),
         QStringLiteral("CREATE TRIGGER `%1_insert` AFTER INSERT ON `%2` BEGIN %3END").arg(table, source, noteNew())},
        {table + QStringLiteral("_update"),
         QStringLiteral("CREATE TRIGGER `%1_update` AFTER UPDATE OF drugActiveIngredient ON `%2` BEGIN %3END")
             .arg(table, source, noteNew())},
    };
}

void build(SqlConnection &connection)
{
    const auto all = objects();
    for (auto object = all.crbegin(); object != all.crend(); ++object)
        connection.execute(QStringLiteral("DROP %1 IF EXISTS `%2`")
                               .arg(object->first == table ? QStringLiteral("TABLE") : QStringLiteral("TRIGGER"), object->first));
    for (const auto &object : all)
        connection.execute(object.second);
    connection.execute(QStringLiteral("INSERT INTO `%1` (value) SELECT DISTINCT drugActiveIngredient FROM `%2` "
                                      "WHERE drugActiveIngredient IS NOT NULL")
                           .arg(table, source));
}

// The key of the ingredient numbered by the expression, as the items' index holds it: three
// characters of the private-use area, which the trigram tokenizer takes as one token of their own.
// Keys stand apart by a space, so every other token of the column holds a space.
QString key(const QString &number)
{
    return QStringLiteral("char(57344 + (%1 & 4095), 57344 + ((%1 >> 12) & 4095), 57344 + (%1 >> 24))").arg(number);
}

// The keys of the ingredients of the item t.
QString keysOfItem()
{
    return QStringLiteral("(SELECT group_concat(%1, ' ') FROM `%2` AS a JOIN `%3` AS v ON v.value = a.drugActiveIngredient "
                          "WHERE a.itemCode = t.itemCode)")
        .arg(key(QStringLiteral("v.id")), source, table);
}

} // namespace IngredientValues

// Texts of another table's rows indexed with their item, in a column of the item's index.
struct SideTexts
{
    QString column;
    // The table of the rows, with their item codes, and its columns that make the texts.
    QString table;
    QStringList written;
    // The texts of the item t.
    QString value;
};

// One table whose texts are indexed. Its triggers only note the keys of the rows that changed;
// catchUp indexes those rows a few statements at a time. (FTS5 writes its pending terms out at every
// statement savepoint, so indexing inside the triggers would write one segment per stored row.)
// Index rows follow the table's integer key; the items, keyed by their code, get one from a table
// of codes, so a VACUUM that renumbers row ids cannot mix them up.
struct IndexedTable
{
    QString table;
    QStringList columns;
    bool keyedByCode = false;
    std::optional<SideTexts> side;

    [[nodiscard]] QString index() const { return POSQueryIndexes::namePrefix + QStringLiteral("search_") + table; }
    [[nodiscard]] QString codes() const { return index() + QStringLiteral("_key"); }
    [[nodiscard]] QString pending() const { return index() + QStringLiteral("_pending"); }
    [[nodiscard]] QString keyColumn() const { return keyedByCode ? QStringLiteral("itemCode") : QStringLiteral("dbId"); }
    [[nodiscard]] QStringList indexedColumns() const { return side ? columns + QStringList{side->column} : columns; }

    // A trigger's statement noting the row's key. A key may be noted twice: a check would cost every
    // write a lookup, and no constraint may stop the write (a trigger takes its conflict clause).
    [[nodiscard]] QString note(const QString &row) const
    {
        return QStringLiteral("INSERT INTO `%1` (rowKey) VALUES (%2.%3); ").arg(pending(), row, keyColumn());
    }

    // The named trigger noting the keys of the rows an event on the table `on` writes; an update notes
    // them only when one of the written columns changed.
    [[nodiscard]] std::pair<QString, QString> trigger(const QString &name, const QString &event, const QString &on,
                                                      const QStringList &written) const
    {
        QString when;
        QString body = note(event == u"INSERT" ? QStringLiteral("new") : QStringLiteral("old"));
        if (event == u"UPDATE") {
            QStringList tests;
            for (const QString &column : written)
                tests << QStringLiteral("old.%1 IS NOT new.%1").arg(column);
            when = QStringLiteral(" WHEN ") + tests.join(QStringLiteral(" OR "));
            body += note(QStringLiteral("new"));
        }
        return {name, QStringLiteral("CREATE TRIGGER `%1` AFTER %2 ON `%3`%4 BEGIN %5END").arg(name, event, on, when, body)};
    }

    // Every object with its creating statement as SQLite keeps it: tables before their triggers.
    [[nodiscard]] QList<std::pair<QString, QString>> objects() const
    {
        QList<std::pair<QString, QString>> all;
        all.append({pending(), QStringLiteral("CREATE TABLE `%1` (rowKey %2 NOT NULL)")
                                   .arg(pending(), keyedByCode ? QStringLiteral("TEXT") : QStringLiteral("INTEGER"))});
        if (keyedByCode)
            all.append({codes(), QStringLiteral("CREATE TABLE `%1` (id INTEGER PRIMARY KEY, itemCode TEXT NOT NULL UNIQUE)")
                                     .arg(codes())});
        all.append({index(), QStringLiteral("CREATE VIRTUAL TABLE `%1` USING fts5(%2, tokenize = 'trigram')")
                                 .arg(index(), indexedColumns().join(QStringLiteral(", ")))});
        for (const QString &event : {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")}) {
            all.append(trigger(index() + QLatin1Char('_') + event.toLower(), event, table, QStringList{keyColumn()} + columns));
            if (side)
                all.append(trigger(index() + QLatin1Char('_') + side->table + QLatin1Char('_') + event.toLower(), event,
                                   side->table, QStringList{QStringLiteral("itemCode")} + side->written));
        }
        return all;
    }

    // Indexes the rows of the first noted keys, at most `limit` notes (all when negative), as the rows
    // are now; a key whose row is gone loses its index row. True when no note is left.
    bool catchUp(SqlConnection &connection, qint64 limit) const
    {
        const std::optional<qint64> last = connection.queryInteger(
            QStringLiteral("SELECT rowid FROM (SELECT rowid FROM `%1` ORDER BY rowid LIMIT ?1) ORDER BY rowid DESC LIMIT 1")
                .arg(pending()),
            {limit});
        if (!last)
            return true;
        const QString keys = QStringLiteral("(SELECT rowKey FROM `%1` WHERE rowid <= %2)").arg(pending()).arg(*last);
        const QString names = indexedColumns().join(QStringLiteral(", "));
        QString values = QStringLiteral("t.") + columns.join(QStringLiteral(", t."));
        if (side)
            values += QStringLiteral(", ") + side->value;
        if (keyedByCode) {
            connection.execute(QStringLiteral("DELETE FROM `%1` WHERE rowid IN (SELECT id FROM `%2` WHERE itemCode IN %3)")
                                   .arg(index(), codes(), keys));
            connection.execute(QStringLiteral("DELETE FROM `%1` WHERE itemCode IN %2").arg(codes(), keys));
            connection.execute(
                QStringLiteral("INSERT INTO `%1` (itemCode) SELECT itemCode FROM `%2` WHERE itemCode IN %3 ORDER BY itemCode")
                    .arg(codes(), table, keys));
            connection.execute(QStringLiteral("INSERT INTO `%1` (rowid, %2) SELECT c.id, %3 FROM `%4` AS t "
                                              "JOIN `%5` AS c ON c.itemCode = t.itemCode WHERE t.itemCode IN %6")
                                   .arg(index(), names, values, table, codes(), keys));
        } else {
            connection.execute(QStringLiteral("DELETE FROM `%1` WHERE rowid IN %2").arg(index(), keys));
            connection.execute(QStringLiteral("INSERT INTO `%1` (rowid, %2) SELECT t.dbId, %3 FROM `%4` AS t WHERE t.dbId IN %5")
                                   .arg(index(), names, values, table, keys));
        }
        connection.execute(QStringLiteral("DELETE FROM `%1` WHERE rowid <= %2").arg(pending()).arg(*last));
        return !connection.queryInteger(QStringLiteral("SELECT EXISTS (SELECT 1 FROM `%1`)").arg(pending())).value_or(0);
    }

    // Drops what there is of it, makes it anew and notes every row for indexing.
    void build(SqlConnection &connection) const
    {
        const auto all = objects();
        for (auto object = all.crbegin(); object != all.crend(); ++object) {
            const bool isTrigger = object->second.startsWith(QLatin1String("CREATE TRIGGER"));
            connection.execute(QStringLiteral("DROP %1 IF EXISTS `%2`")
                                   .arg(isTrigger ? QStringLiteral("TRIGGER") : QStringLiteral("TABLE"), object->first));
        }
        for (const auto &object : all)
            connection.execute(object.second);
        connection.execute(QStringLiteral("INSERT INTO `%1` (rowKey) SELECT %2 FROM `%3`").arg(pending(), keyColumn(), table));
    }
};

const QList<IndexedTable> &indexedTables()
{
    static const QList<IndexedTable> tables{
        {QStringLiteral("POSItemEntity"),
         {QStringLiteral("itemCode"), QStringLiteral("itemTitle"), QStringLiteral("itemGroupId"), QStringLiteral("description")},
         true,
         SideTexts{IngredientValues::keysColumn, IngredientValues::source, {QStringLiteral("drugActiveIngredient")},
                   IngredientValues::keysOfItem()}},
        {QStringLiteral("POSItemBatchEntity"), {QStringLiteral("batchId")}, false, std::nullopt},
        {QStringLiteral("POSItemSerialEntity"), {QStringLiteral("serialNumber")}, false, std::nullopt},
        {QStringLiteral("POSItemBarcodeEntity"), {QStringLiteral("barcode")}, false, std::nullopt},
    };
    return tables;
}

const IndexedTable &indexedTable(const QString &table)
{
    for (const IndexedTable &indexed : indexedTables()) {
        if (indexed.table == table)
            return indexed;
    }
    throw std::logic_error("The item search index does not hold " + table.toStdString());
}

bool isCurrent(SqlConnection &connection, const QList<std::pair<QString, QString>> &objects)
{
    return std::ranges::all_of(objects, [&connection](const auto &object) {
        return connection.queryTexts(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?1"), {object.first})
               == QStringList{object.second};
    });
}

QString matchingRows(const IndexedTable &indexed, const QString &placeholder)
{
    return QStringLiteral("SELECT rowid FROM `%1` WHERE `%1` MATCH %2").arg(indexed.index(), placeholder);
}

} // namespace

bool POSItemSearchIndex::ensure(SqlConnection &connection)
{
    try {
        connection.transaction([](SqlConnection &inTransaction) {
            // The items' index holds the ingredients' numbers: new numbers make it anew.
            const bool newNumbers = !isCurrent(inTransaction, IngredientValues::objects());
            if (newNumbers)
                IngredientValues::build(inTransaction);
            for (const IndexedTable &table : indexedTables()) {
                if (!isCurrent(inTransaction, table.objects()) || (newNumbers && table.side))
                    table.build(inTransaction);
            }
        });
    } catch (const SQLite::Exception &) {
        return false;
    }
    return true;
}

bool POSItemSearchIndex::catchUp(SqlConnection &connection, qint64 limit)
{
    return connection.transaction([limit](SqlConnection &inTransaction) {
        bool caughtUp = true;
        for (const IndexedTable &table : indexedTables())
            caughtUp = table.catchUp(inTransaction, limit) && caughtUp;
        return caughtUp;
    });
}

QString POSItemSearchIndex::ingredientsLike(const QString &pattern)
{
    return QStringLiteral("SELECT value FROM `%1` WHERE value LIKE '%' || %2 || '%' ESCAPE '\\'")
        .arg(IngredientValues::table, pattern);
}

QStringList POSItemSearchIndex::ingredientKeys(SqlConnection &connection, const QString &likeLiteral, qint64 limit)
{
    return connection.queryTexts(QStringLiteral("SELECT %1 FROM `%2` WHERE value LIKE '%' || ?1 || '%' ESCAPE '\\' LIMIT ?2")
                                     .arg(IngredientValues::key(QStringLiteral("id")), IngredientValues::table),
                                 {likeLiteral, limit});
}

QString POSItemSearchIndex::ingredientLookup(const QStringList &keys)
{
    QStringList phrases;
    for (const QString &key : keys)
        phrases << QLatin1Char('"') + key + QLatin1Char('"');
    return QStringLiteral("{%1} : (%2)").arg(IngredientValues::keysColumn, phrases.join(QStringLiteral(" OR ")));
}

bool POSItemSearchIndex::holds(const QString &table, const QString &column)
{
    return std::ranges::any_of(indexedTables(), [&](const IndexedTable &indexed) {
        return indexed.table == table && indexed.columns.contains(column);
    });
}

bool POSItemSearchIndex::canLookUp(const QString &text)
{
    return text.toUcs4().size() >= 3 && !text.contains(QChar::Null);
}

QString POSItemSearchIndex::lookup(const QStringList &columns, const QString &text)
{
    return QStringLiteral("{%1} : \"%2\"")
        .arg(columns.join(QLatin1Char(' ')), QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")));
}

QString POSItemSearchIndex::itemCodes(const QString &table, const QString &placeholder)
{
    const IndexedTable &indexed = indexedTable(table);
    if (indexed.keyedByCode)
        return QStringLiteral("SELECT k.itemCode FROM `%1` AS k WHERE k.id IN (%2)")
            .arg(indexed.codes(), matchingRows(indexed, placeholder));
    return QStringLiteral("SELECT t.itemCode FROM `%1` AS t WHERE t.dbId IN (%2)").arg(table, matchingRows(indexed, placeholder));
}

QString POSItemSearchIndex::rowIds(const QString &table, const QString &placeholder)
{
    const IndexedTable &indexed = indexedTable(table);
    if (indexed.keyedByCode)
        throw std::logic_error("The rows of " + table.toStdString() + " are indexed through their item code");
    return matchingRows(indexed, placeholder);
}

qint64 POSItemSearchIndex::countUpTo(SqlConnection &connection, const QString &table, const QString &lookup, qint64 limit)
{
    const QString index = indexedTable(table).index();
    return *connection.queryInteger(
        QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM `%1` WHERE `%1` MATCH ?1 LIMIT ?2)").arg(index), {lookup, limit});
}
