#include "pos_item_search_index.h"

#include "pos_query_indexes.h"
#include "sql_connection.h"

#include <SQLiteCpp/Exception.h>


#include <QJsonArray>
#include <QJsonDocument>
#include <QElapsedTimer>
#include <QList>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using POSItemSearchIndex::Field;

const QString searchTable = POSQueryIndexes::namePrefix + QStringLiteral("item_grams");

// The texts an item was last indexed with (its pieces leave the index by them when it changes), and
// its number in the index.
struct ItemTexts
{
    static constexpr const char *tableName = "vendora_item_grams_texts";
    QString itemCode;
    qint64 id = 0;
    QString texts;

    static auto columns()
    {
        return std::tuple{column("itemCode", &ItemTexts::itemCode), column("id", &ItemTexts::id), column("texts", &ItemTexts::texts)};
    }
};
const QString texts = QString::fromLatin1(ItemTexts::tableName);
// Items whose texts changed since the index read them.
const QString noted = searchTable + QStringLiteral("_noted");
// While a new index reads every item: the code of the last item read, none before the first.
const QString building = searchTable + QStringLiteral("_building");
// How many of a sample of the items (every 64th by its number in the index) hold each token: which
// piece of a text is rare, known at the cost of a lookup.
const QString sampled = searchTable + QStringLiteral("_sampled");
// The earlier trigram form of the index, left by an older version of the app.
const QString earlierPrefix = POSQueryIndexes::namePrefix + QStringLiteral("search_");

// How many items one slice of the index's catch-up reads: a few milliseconds of work.
constexpr qint64 sliceItems = 64;
// The log pages past which a commit of the catch-up copies the log into the file.
constexpr qint64 catchUpCheckpointPages = 8000;
// One item in this many is in the sample.
constexpr qint64 sampleEvery = 64;
// How many of a text's pieces a lookup takes first, the rarest.
constexpr qsizetype rarestPieces = 3;
// A piece held by more than this share of the items (one in so many) is common.
constexpr qint64 commonPieceShare = 8;
// How many rows of an earlier form's table one slice of its clearing deletes.
constexpr qint64 clearRows = 2000;
// FTS5 writes its pending pieces out when they pass this size: fewer, larger segments to merge.
constexpr qint64 pendingBytes = 16 * 1024 * 1024;

char tagOf(Field field)
{
    switch (field) {
    case Field::Code:
        return 'c';
    case Field::Title:
        return 't';
    case Field::Group:
        return 'g';
    case Field::Description:
        return 'd';
    case Field::Batch:
        return 'b';
    case Field::Serial:
        return 's';
    case Field::Barcode:
        return 'r';
    case Field::Ingredient:
        return 'i';
    }
    return '?';
}

// A table whose texts the index holds, with the field of each of its columns.
struct Source
{
    QString table;
    QList<std::pair<QString, Field>> columns;
};

const QList<Source> &sources()
{
    static const QList<Source> all{
        {QStringLiteral("POSItemEntity"),
         {{QStringLiteral("itemCode"), Field::Code},
          {QStringLiteral("itemTitle"), Field::Title},
          {QStringLiteral("itemGroupId"), Field::Group},
          {QStringLiteral("description"), Field::Description}}},
        {QStringLiteral("POSItemBatchEntity"), {{QStringLiteral("batchId"), Field::Batch}}},
        {QStringLiteral("POSItemSerialEntity"), {{QStringLiteral("serialNumber"), Field::Serial}}},
        {QStringLiteral("POSItemBarcodeEntity"), {{QStringLiteral("barcode"), Field::Barcode}}},
        {QStringLiteral("POSDrugItemActiveIngredientEntity"), {{QStringLiteral("drugActiveIngredient"), Field::Ingredient}}},
    };
    return all;
}

// One text of an item as the texts column keeps it: its field's tag, its length in bytes, a colon and
// the text, so that any character may stand in it.
QString record(Field field, const QString &value)
{
    return QStringLiteral("'%1' || length(CAST(%2 AS BLOB)) || ':' || %2").arg(QString(QLatin1Char(tagOf(field))), value);
}

// The texts of the item t: its own columns, then those of its rows in the other tables.
QString textsOfItem()
{
    QStringList parts;
    for (const Source &source : sources()) {
        QStringList records;
        for (const auto &[column, field] : source.columns)
            records << record(field, (source.table == u"POSItemEntity" ? QStringLiteral("t.") : QStringLiteral("x.")) + column);
        if (source.table == u"POSItemEntity")
            parts += records;
        else
            parts << QStringLiteral("coalesce((SELECT group_concat(%1, '') FROM `%2` AS x WHERE x.itemCode = t.itemCode), '')")
                         .arg(records.join(QStringLiteral(" || ")), source.table);
    }
    return parts.join(QStringLiteral(" || "));
}

// A trigger's statement noting the item of the row.
QString note(const QString &row)
{
    return QStringLiteral("INSERT INTO `%1` (itemCode) VALUES (%2.itemCode); ").arg(noted, row);
}

// Every object with its creating statement as SQLite keeps it: tables before their triggers.
QList<std::pair<QString, QString>> objects()
{
    QList<std::pair<QString, QString>> all{
        {texts, QStringLiteral("CREATE TABLE `%1` (itemCode TEXT PRIMARY KEY, id INTEGER NOT NULL UNIQUE, texts TEXT NOT NULL) "
                               "WITHOUT ROWID")
                    .arg(texts)},
        {sampled, QStringLiteral("CREATE TABLE `%1` (token TEXT PRIMARY KEY, items INTEGER NOT NULL) WITHOUT ROWID").arg(sampled)},
        {noted, QStringLiteral("CREATE TABLE `%1` (itemCode TEXT NOT NULL)").arg(noted)},
        {noted + QStringLiteral("_itemCode"), QStringLiteral("CREATE INDEX `%1_itemCode` ON `%1` (itemCode)").arg(noted)},
        {building, QStringLiteral("CREATE TABLE `%1` (lastItemCode TEXT)").arg(building)},
        {searchTable, QStringLiteral("CREATE VIRTUAL TABLE `%1` USING fts5(pieces, content = '', detail = none, columnsize = 0, "
                               "tokenize = 'ascii')")
                    .arg(searchTable)},
    };
    for (const Source &source : sources()) {
        QStringList changed{QStringLiteral("old.itemCode IS NOT new.itemCode")};
        for (const auto &column : source.columns)
            changed << QStringLiteral("old.%1 IS NOT new.%1").arg(column.first);
        const QString name = searchTable + QLatin1Char('_') + source.table;
        all.append({name + QStringLiteral("_insert"), QStringLiteral("CREATE TRIGGER `%1_insert` AFTER INSERT ON `%2` BEGIN %3END")
                                                          .arg(name, source.table, note(QStringLiteral("new")))});
        all.append({name + QStringLiteral("_update"),
                    QStringLiteral("CREATE TRIGGER `%1_update` AFTER UPDATE ON `%2` WHEN %3 BEGIN %4%5END")
                        .arg(name, source.table, changed.join(QStringLiteral(" OR ")), note(QStringLiteral("old")),
                             note(QStringLiteral("new")))});
        all.append({name + QStringLiteral("_delete"), QStringLiteral("CREATE TRIGGER `%1_delete` AFTER DELETE ON `%2` BEGIN %3END")
                                                          .arg(name, source.table, note(QStringLiteral("old")))});
    }
    return all;
}

// A code point as it stands in a token: small ASCII letters, digits and characters beyond ASCII as
// they are (the "ascii" tokenizer keeps them in its tokens); any other ASCII character, and the
// escape itself, as the escape and two more characters. So every piece is one token of its own.
void appendCodePoint(char32_t codePoint, QString &out)
{
    constexpr char16_t escape = 0xE000;
    static const char hex[] = "0123456789abcdef";
    if ((codePoint >= 'a' && codePoint <= 'z') || (codePoint >= '0' && codePoint <= '9')) {
        out += QLatin1Char(char(codePoint));
    } else if (codePoint < 0x80) {
        out += QChar(escape);
        out += QLatin1Char(hex[codePoint >> 4]);
        out += QLatin1Char(hex[codePoint & 15]);
    } else if (codePoint == escape) {
        out += QChar(escape);
        out += QLatin1String("zz");
    } else {
        out += QChar::fromUcs4(codePoint);
    }
}

// The code points of a text folded as LIKE ignores case: ASCII letters (and others) to their small form.
std::u32string folded(const QString &text)
{
    std::u32string codePoints;
    for (const char32_t codePoint : text.toUcs4())
        codePoints += QChar::toLower(codePoint);
    return codePoints;
}

// A piece of up to three code points, each shifted by one so that an absent one is 0.
using Piece = std::pair<char, quint64>;

Piece pieceAt(char tag, const std::u32string &text, std::size_t start, std::size_t length)
{
    quint64 value = 0;
    for (std::size_t i = 0; i < 3; ++i)
        value = (value << 21) | (i < length ? quint64(text[start + i]) + 1 : 0);
    return {tag, value};
}

void appendToken(const Piece &piece, QString &out)
{
    out += QLatin1Char(piece.first);
    for (int shift = 42; shift >= 0; shift -= 21) {
        if (const quint64 codePoint = (piece.second >> shift) & 0x1FFFFF)
            appendCodePoint(char32_t(codePoint - 1), out);
    }
}

// Every piece of one, two and three code points of the text.
void addPieces(char tag, const std::u32string &text, std::vector<Piece> &pieces)
{
    for (std::size_t start = 0; start < text.size(); ++start) {
        for (std::size_t length = 1; length <= 3 && start + length <= text.size(); ++length)
            pieces.push_back(pieceAt(tag, text, start, length));
    }
}

// The pieces' tokens, each once.
QStringList tokensOf(std::vector<Piece> pieces)
{
    std::ranges::sort(pieces);
    const auto [first, last] = std::ranges::unique(pieces);
    pieces.erase(first, last);
    QStringList tokens;
    tokens.reserve(qsizetype(pieces.size()));
    for (const Piece &piece : pieces) {
        QString token;
        appendToken(piece, token);
        tokens << token;
    }
    return tokens;
}

// The tokens of an item's texts.
QStringList tokensOfTexts(const QString &itemTexts)
{
    const QByteArray utf8 = itemTexts.toUtf8();
    const char *bytes = utf8.constData();
    const int size = int(utf8.size());
    std::vector<Piece> pieces;
    for (int at = 0; at < size;) {
        const char tag = bytes[at++];
        int length = 0;
        while (at < size && bytes[at] != ':')
            length = length * 10 + (bytes[at++] - '0');
        at = std::min(at + 1, size);
        length = std::clamp(length, 0, size - at);
        addPieces(tag, folded(QString::fromUtf8(bytes + at, length)), pieces);
        at += length;
    }
    return tokensOf(std::move(pieces));
}

// The sampled counts of an item's tokens change by `change`; the empty token, which no text makes,
// counts the sampled items.
void countSampled(SqlConnection &connection, const QStringList &tokens, int change)
{
    for (const QString &token : QStringList{QString()} + tokens)
        connection.execute(QStringLiteral("INSERT INTO `%1` (token, items) VALUES (?1, ?2) "
                                          "ON CONFLICT (token) DO UPDATE SET items = items + excluded.items")
                               .arg(sampled),
                           {token, change});
}

// Reads again the items the subquery names, as the tables hold them now: an item no longer stored
// leaves the index, a new one takes the next free number. The full-text index is written a row per
// statement: a statement writing several rows would have it write out what it gathered so far,
// and the index would be many small pieces to merge.
void indexItems(SqlConnection &connection, const QString &items, const SqlParams &params)
{
    for (const ItemTexts &old :
         connection.query<ItemTexts>(QStringLiteral("SELECT * FROM `%1` WHERE itemCode IN (%2)").arg(texts, items), params)) {
        const QStringList tokens = tokensOfTexts(old.texts);
        connection.execute(QStringLiteral("INSERT INTO `%1` (`%1`, rowid, pieces) VALUES ('delete', ?1, ?2)").arg(searchTable),
                           {old.id, tokens.join(QLatin1Char(' '))});
        if (old.id % sampleEvery == 0)
            countSampled(connection, tokens, -1);
    }
    connection.execute(QStringLiteral("DELETE FROM `%1` WHERE itemCode IN (%2)").arg(texts, items), params);
    qint64 id = *connection.queryInteger(QStringLiteral("SELECT coalesce(max(id), 0) FROM `%1`").arg(texts));
    for (ItemTexts item : connection.query<ItemTexts>(QStringLiteral("SELECT t.itemCode AS itemCode, 0 AS id, %1 AS texts "
                                                                     "FROM POSItemEntity AS t WHERE t.itemCode IN (%2)")
                                                          .arg(textsOfItem(), items),
                                                      params)) {
        item.id = ++id;
        connection.insert(item);
        const QStringList tokens = tokensOfTexts(item.texts);
        connection.execute(QStringLiteral("INSERT INTO `%1` (rowid, pieces) VALUES (?1, ?2)").arg(searchTable),
                           {item.id, tokens.join(QLatin1Char(' '))});
        if (item.id % sampleEvery == 0)
            countSampled(connection, tokens, 1);
    }
}

// Reads again the items of the first `limit` notes, and takes every note of theirs: an item written
// table by table is read once. Answers how many notes it took. While a new index reads every item,
// an item it has not reached yet waits for it.
qint64 readNoted(SqlConnection &connection, qint64 limit)
{
    const QStringList items = connection.queryTexts(
        QStringLiteral("SELECT DISTINCT itemCode FROM (SELECT itemCode FROM `%1` ORDER BY rowid LIMIT ?1)").arg(noted), {limit});
    if (items.isEmpty())
        return 0;
    const QString json = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(items)).toJson(QJsonDocument::Compact));
    return connection.transaction([&json](SqlConnection &inTransaction) {
        indexItems(inTransaction,
                   QStringLiteral("SELECT value FROM json_each(?1) WHERE NOT EXISTS (SELECT 1 FROM `%1` "
                                  "WHERE lastItemCode IS NULL OR lastItemCode < value)")
                       .arg(building),
                   {json});
        return inTransaction.execute(QStringLiteral("DELETE FROM `%1` WHERE itemCode IN (SELECT value FROM json_each(?1))").arg(noted),
                                     {json});
    });
}

bool anyLeft(SqlConnection &connection, const QString &table)
{
    return connection.queryInteger(QStringLiteral("SELECT EXISTS (SELECT 1 FROM `%1`)").arg(table)).value_or(0) != 0;
}

// Reads the next slice of the items a new index has not read; answers how many it read.
qint64 buildSlice(SqlConnection &connection)
{
    const std::optional<qint64> started =
        connection.queryInteger(QStringLiteral("SELECT lastItemCode IS NOT NULL FROM `%1`").arg(building));
    if (!started)
        return 0;
    QString items = QStringLiteral("SELECT itemCode FROM POSItemEntity ORDER BY itemCode LIMIT ?1");
    SqlParams params{sliceItems};
    if (*started) {
        items = QStringLiteral("SELECT itemCode FROM POSItemEntity WHERE itemCode > ?2 ORDER BY itemCode LIMIT ?1");
        params.push_back(connection.queryTexts(QStringLiteral("SELECT lastItemCode FROM `%1`").arg(building)).front());
    }
    const QStringList read = connection.queryTexts(items, params);
    if (read.isEmpty()) {
        connection.execute(QStringLiteral("DELETE FROM `%1`").arg(building));
        return 0;
    }
    indexItems(connection, items, params);
    connection.execute(QStringLiteral("UPDATE `%1` SET lastItemCode = ?1").arg(building), {read.back()});
    return read.size();
}

bool isCurrent(SqlConnection &connection, const QList<std::pair<QString, QString>> &all)
{
    return std::ranges::all_of(all, [&connection](const auto &object) {
        return connection.queryTexts(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?1"), {object.first})
               == QStringList{object.second};
    });
}

QStringList earlierObjects(SqlConnection &connection, const QString &kind)
{
    return connection.queryTexts(
        QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE ?1 ESCAPE '\\' AND %1").arg(kind),
        {QString(earlierPrefix).replace(QLatin1Char('_'), QStringLiteral("\\_")) + QLatin1Char('%')});
}

// An earlier form of the index stops noting rows as soon as the store opens; its tables, large in a
// large store, go a slice of rows at a time once the index is built (dropping them whole would keep
// the open, or the worker, waiting for seconds). Answers whether anything of it is left.
bool clearEarlierSlice(SqlConnection &connection)
{
    const QStringList virtualTables = earlierObjects(connection, QStringLiteral("type = 'table' AND sql LIKE 'CREATE VIRTUAL TABLE%'"));
    const QStringList tables = earlierObjects(connection, QStringLiteral("type = 'table' AND sql NOT LIKE 'CREATE VIRTUAL TABLE%' "
                                                                         "AND sql NOT LIKE '%WITHOUT ROWID%'"));
    if (virtualTables.isEmpty() && tables.isEmpty())
        return false;
    const auto shadowOf = [&virtualTables](const QString &table, const QString &suffix) {
        return table.endsWith(suffix) && virtualTables.contains(table.chopped(suffix.size()));
    };
    for (const QString &table : tables) {
        // A full-text table is dropped through its own module, which reads its settings and the
        // records under the row ids up to 10 (its averages and its structure) first.
        if (shadowOf(table, QStringLiteral("_config")))
            continue;
        const QString kept = shadowOf(table, QStringLiteral("_data")) ? QStringLiteral(" WHERE rowid > 10") : QString();
        if (connection.execute(QStringLiteral("DELETE FROM `%1` WHERE rowid IN (SELECT rowid FROM `%1`%2 LIMIT ?1)").arg(table, kept),
                               {clearRows})
            > 0)
            return true;
    }
    for (const QString &table : virtualTables + tables)
        connection.execute(QStringLiteral("DROP TABLE IF EXISTS `%1`").arg(table));
    return false;
}

// Drops what there is of ours, makes it anew and has every item read.
void build(SqlConnection &connection)
{
    const auto all = objects();
    for (auto object = all.crbegin(); object != all.crend(); ++object) {
        const QString kind = object->second.startsWith(QLatin1String("CREATE TRIGGER")) ? QStringLiteral("TRIGGER")
                             : object->second.startsWith(QLatin1String("CREATE INDEX")) ? QStringLiteral("INDEX")
                                                                                         : QStringLiteral("TABLE");
        connection.execute(QStringLiteral("DROP %1 IF EXISTS `%2`").arg(kind, object->first));
    }
    for (const auto &object : all)
        connection.execute(object.second);
    connection.execute(QStringLiteral("INSERT INTO `%1` (`%1`, rank) VALUES ('hashsize', ?1)").arg(searchTable), {pendingBytes});
    connection.execute(QStringLiteral("INSERT INTO `%1` (lastItemCode) VALUES (NULL)").arg(building));
}

// How many items of the sample hold the token; the empty token: how many items the sample holds.
qint64 sampledItems(SqlConnection &connection, const QString &token)
{
    return connection.queryInteger(QStringLiteral("SELECT items FROM `%1` WHERE token = ?1").arg(sampled), {token}).value_or(0);
}

// The tokens of the text's pieces of three code points, or of the text itself when shorter.
QStringList tokensOf(Field field, const QString &text)
{
    const std::u32string codePoints = folded(text);
    const std::size_t length = std::min<std::size_t>(3, codePoints.size());
    std::vector<Piece> pieces;
    for (std::size_t start = 0; start + length <= codePoints.size(); ++start)
        pieces.push_back(pieceAt(tagOf(field), codePoints, start, length));
    return tokensOf(std::move(pieces));
}

} // namespace

bool POSItemSearchIndex::ensure(SqlConnection &connection)
{
    try {
        connection.transaction([](SqlConnection &inTransaction) {
            for (const QString &trigger : earlierObjects(inTransaction, QStringLiteral("type = 'trigger'")))
                inTransaction.execute(QStringLiteral("DROP TRIGGER `%1`").arg(trigger));
            if (!isCurrent(inTransaction, objects()))
                build(inTransaction);
        });
    } catch (const SQLite::Exception &) {
        return false;
    }
    return true;
}

void POSItemSearchIndex::rebuild(SqlConnection &connection)
{
    build(connection);
    while (buildSlice(connection) > 0) {
    }
}

bool POSItemSearchIndex::indexNoted(SqlConnection &connection, qint64 limit)
{
    readNoted(connection, limit);
    return isComplete(connection);
}

POSItemSearchIndex::CatchUp POSItemSearchIndex::catchUp(SqlConnection &connection,
                                                        const std::function<bool(qint64 itemsRead)> &enough, qint64 commitMillis)
{
    // The index can always be read again: its commits need not wait for the disk, so that what waits
    // for the worker does not wait for them either (a later commit that waits takes them along), and
    // the log is copied into the file in larger, fewer steps.
    const qint64 synchronous = connection.queryInteger(QStringLiteral("PRAGMA synchronous")).value_or(2);
    const qint64 checkpointPages = connection.queryInteger(QStringLiteral("PRAGMA wal_autocheckpoint")).value_or(1000);
    connection.execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
    connection.queryInteger(QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(catchUpCheckpointPages));
    const auto restore = qScopeGuard([&connection, synchronous, checkpointPages] {
        connection.execute(QStringLiteral("PRAGMA synchronous = %1").arg(synchronous));
        connection.queryInteger(QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(checkpointPages));
    });
    CatchUp done;
    bool stop = false;
    while (!stop && !done.finished) {
        QElapsedTimer batch;
        batch.start();
        connection.transaction([&](SqlConnection &inTransaction) {
            do {
                const qint64 notes = readNoted(inTransaction, sliceItems);
                done.itemsRead += notes;
                if (notes == 0) {
                    const qint64 read = buildSlice(inTransaction);
                    done.itemsRead += read;
                    // Once it holds every item the index is committed, and searches use it, before
                    // what an earlier form left is cleared.
                    if (read == 0 && done.itemsRead > 0) {
                        stop = true;
                        break;
                    }
                    done.finished = read == 0 && !clearEarlierSlice(inTransaction);
                }
                stop = enough(done.itemsRead);
            } while (!done.finished && !stop && batch.elapsed() < commitMillis);
        });
    }
    return done;
}

qint64 POSItemSearchIndex::itemsToRead(SqlConnection &connection)
{
    // The notes are numbered as they are made: the numbers they span tell how many at no cost.
    qint64 toRead = *connection.queryInteger(QStringLiteral("SELECT coalesce(max(rowid) - min(rowid) + 1, 0) FROM `%1`").arg(noted));
    if (const std::optional<qint64> started =
            connection.queryInteger(QStringLiteral("SELECT lastItemCode IS NOT NULL FROM `%1`").arg(building))) {
        toRead += *started ? *connection.queryInteger(QStringLiteral("SELECT count(*) FROM POSItemEntity WHERE itemCode > "
                                                                     "(SELECT lastItemCode FROM `%1`)")
                                                          .arg(building))
                           : *connection.queryInteger(QStringLiteral("SELECT count(*) FROM POSItemEntity"));
    }
    return toRead;
}

bool POSItemSearchIndex::isComplete(SqlConnection &connection)
{
    return !anyLeft(connection, noted) && !anyLeft(connection, building);
}

bool POSItemSearchIndex::canLookUp(const QString &text)
{
    return !text.isEmpty() && !text.contains(QChar::Null);
}

QString POSItemSearchIndex::lookup(SqlConnection &connection, Field field, const QString &text, Pieces pieces)
{
    // An item holding the text holds every piece of it: the rarest few pieces name few items at
    // little cost, where all of them, the common ones too, cost a pass over as many items as the
    // commonest piece is held by.
    QList<std::pair<qint64, QString>> counted;
    for (const QString &token : tokensOf(field, text))
        counted.append({sampledItems(connection, token), token});
    std::ranges::sort(counted);
    // Past the rarest, a piece most items hold narrows little and costs a pass over all of them:
    // every piece is taken only when all are that common.
    const qint64 common = sampledItems(connection, QString()) / commonPieceShare;
    qsizetype taken = pieces == Pieces::Rarest ? std::min(rarestPieces, counted.size()) : counted.size();
    if (pieces == Pieces::Rarest || (!counted.isEmpty() && counted.front().first <= common)) {
        while (taken > 1 && counted[taken - 1].first > common)
            --taken;
    }
    counted.resize(taken);
    QStringList chosen;
    for (const auto &[items, token] : std::as_const(counted))
        chosen << QLatin1Char('"') + token + QLatin1Char('"');
    return QLatin1Char('(') + chosen.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

qint64 POSItemSearchIndex::itemsHeld(SqlConnection &connection)
{
    return sampledItems(connection, QString()) * sampleEvery;
}

qint64 POSItemSearchIndex::countUpTo(SqlConnection &connection, const QString &lookup, qint64 limit)
{
    return *connection.queryInteger(
        QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM `%1` WHERE `%1` MATCH ?1 LIMIT ?2)").arg(searchTable), {lookup, limit});
}

QString POSItemSearchIndex::itemCodes(const QString &placeholder, const QString &textsTest)
{
    return QStringLiteral("SELECT k.itemCode FROM `%1` AS k WHERE k.id IN (SELECT rowid FROM `%2` WHERE `%2` MATCH %3)%4")
        .arg(texts, searchTable, placeholder, textsTest.isEmpty() ? QString() : QStringLiteral(" AND ") + textsTest);
}

QString POSItemSearchIndex::textsTable()
{
    return texts;
}
