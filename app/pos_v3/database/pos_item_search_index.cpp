#include "pos_item_search_index.h"

#include "pos_query_indexes.h"
#include "search_fold.h"
#include "sql_connection.h"

#include <SQLiteCpp/Exception.h>

#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QScopeGuard>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using POSItemSearchIndex::Field;

const QString searchTable = POSQueryIndexes::namePrefix + QStringLiteral("item_folds");
// Each item's number in the index and the texts it was last read with (its pieces leave the index
// by them when it changes).
const QString texts = searchTable + QStringLiteral("_texts");
// Items whose texts changed since the index read them.
const QString noted = searchTable + QStringLiteral("_noted");
// While a new index reads every item: the code of the last item read, none before the first.
const QString building = searchTable + QStringLiteral("_building");
// The earlier forms of the index, left by older versions of the app; "item_pieces" held texts folded
// without the Turkish i and the Greek accents.
const QStringList earlierPrefixes{POSQueryIndexes::namePrefix + QStringLiteral("search_"),
                                  POSQueryIndexes::namePrefix + QStringLiteral("item_grams"),
                                  POSQueryIndexes::namePrefix + QStringLiteral("item_pieces")};

// How many items one slice of the index's catch-up reads: a few milliseconds of work.
constexpr qint64 sliceItems = 64;
// The log pages past which a commit of the catch-up copies the log into the file.
constexpr qint64 catchUpCheckpointPages = 8000;
// How many rows of an earlier form's table one slice of its clearing deletes.
constexpr qint64 clearRows = 2000;
// FTS5 writes its pending pieces out when they pass this size: fewer, larger segments to merge.
constexpr qint64 pendingBytes = 16 * 1024 * 1024;
// How many pages of the full-text index one slice of its merging writes: a few milliseconds of work.
constexpr qint64 mergePages = 200;
// How many segments of a size the full-text index gathers before it merges them as it writes: the
// usual number, and the number while a new index reads every item. That reading commits every second
// or so, each commit a segment, and merging four at a time would make it a third slower.
constexpr qint64 automergeSegments = 4;
constexpr qint64 automergeSegmentsReadingEveryItem = 16;
// Items are numbered between 0 and numberLimit, both left out. A new item's number falls between its
// neighbours' (by code) where its code falls between theirs, but at least numberStep from either
// where there is room: items added in code order are numberStep apart, which leaves room for codes
// that come between them later and keeps the full-text index, which stores the differences, small.
constexpr qint64 numberLimit = qint64(1) << 62;
constexpr qint64 numberStep = qint64(1) << 16;
// A text's pieces of three characters a phrase of the query takes at most: a phrase names the items
// holding those characters together, and each piece costs a look into the index.
constexpr std::size_t queryPieces = 8;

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

// A trigger's statement noting the item of the row.
QString note(const QString &row)
{
    return QStringLiteral("INSERT INTO `%1` (itemCode) VALUES (%2.itemCode); ").arg(noted, row);
}

// Every object with its creating statement as SQLite keeps it: tables before their triggers.
QList<std::pair<QString, QString>> objects()
{
    QList<std::pair<QString, QString>> all{
        {texts, QStringLiteral("CREATE TABLE `%1` (id INTEGER PRIMARY KEY, itemCode TEXT NOT NULL UNIQUE, texts TEXT NOT NULL)")
                    .arg(texts)},
        {noted, QStringLiteral("CREATE TABLE `%1` (itemCode TEXT NOT NULL)").arg(noted)},
        {noted + QStringLiteral("_itemCode"), QStringLiteral("CREATE INDEX `%1_itemCode` ON `%1` (itemCode)").arg(noted)},
        {building, QStringLiteral("CREATE TABLE `%1` (lastItemCode TEXT)").arg(building)},
        {searchTable, QStringLiteral("CREATE VIRTUAL TABLE `%1` USING fts5(pieces, content = '', detail = full, columnsize = 0, "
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

QString jsonOf(const QStringList &values)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact));
}

// The texts of the items (a JSON list of codes) that are stored, by code: each text as its field's
// tag, its length in UTF-16 units, a colon and the text, so that any character may stand in it.
QHash<QString, QString> textsOfItems(SqlConnection &connection, const QString &codes)
{
    QHash<QString, QString> found;
    for (const Source &source : sources()) {
        QStringList columns;
        for (const auto &column : source.columns)
            columns << QStringLiteral("coalesce(%1, '')").arg(column.first);
        auto rows = connection.prepare(QStringLiteral("SELECT itemCode, %1 FROM `%2` WHERE itemCode IN (SELECT value FROM "
                                                      "json_each(?1)) ORDER BY itemCode, %3")
                                           .arg(columns.join(QStringLiteral(", ")), source.table, source.columns.front().first),
                                       {codes});
        const bool items = source.table == u"POSItemEntity";
        while (rows->executeStep()) {
            const QString code = QString::fromUtf8(rows->getColumn(0).getText(""));
            if (!items && !found.contains(code))
                continue;
            QString &record = found[code];
            for (qsizetype column = 0; column < source.columns.size(); ++column) {
                const QString value = QString::fromUtf8(rows->getColumn(int(column) + 1).getText(""));
                record += QLatin1Char(tagOf(source.columns.at(column).second)) + QString::number(value.size()) + QLatin1Char(':')
                          + value;
            }
        }
    }
    return found;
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

// A piece of up to three code points under its field's tag, each code point shifted by one so that
// an absent one is 0.
struct Piece
{
    char tag;
    quint64 codePoints;

    friend auto operator<=>(const Piece &, const Piece &) = default;
};

Piece pieceAt(char tag, const std::u32string &text, std::size_t start, std::size_t length)
{
    quint64 value = 0;
    for (std::size_t i = 0; i < 3; ++i)
        value = (value << 21) | (i < length ? quint64(text[start + i]) + 1 : 0);
    return {tag, value};
}

void appendToken(const Piece &piece, QString &out)
{
    out += QLatin1Char(piece.tag);
    for (int shift = 42; shift >= 0; shift -= 21) {
        if (const quint64 codePoint = (piece.codePoints >> shift) & 0x1FFFFF)
            appendCodePoint(char32_t(codePoint - 1), out);
    }
}

std::u32string foldedCodePoints(QStringView text)
{
    std::u32string codePoints;
    codePoints.reserve(std::size_t(text.size()));
    for (const char32_t codePoint : text.toUcs4())
        codePoints += SearchFold::folded(codePoint);
    return codePoints;
}

// The tokens of an item's texts, folded: the pieces of three code points of each text one after the
// other, in the order they stand in it, so that a text of three characters or more is a phrase of
// them; then every piece of one and two code points of the texts, each once.
QString tokensOfTexts(const QString &itemTexts)
{
    QString tokens;
    tokens.reserve(itemTexts.size() * 12);
    const auto append = [&tokens](const Piece &piece) {
        if (!tokens.isEmpty())
            tokens += QLatin1Char(' ');
        appendToken(piece, tokens);
    };
    std::vector<Piece> shortPieces;
    for (qsizetype at = 0; at < itemTexts.size();) {
        const char tag = char(itemTexts.at(at++).unicode());
        const qsizetype colon = itemTexts.indexOf(QLatin1Char(':'), at);
        const qsizetype length = QStringView(itemTexts).mid(at, colon - at).toLongLong();
        const std::u32string text = foldedCodePoints(QStringView(itemTexts).mid(colon + 1, length));
        at = colon + 1 + length;
        for (std::size_t start = 0; start < text.size(); ++start) {
            for (std::size_t size = 1; size <= 2 && start + size <= text.size(); ++size)
                shortPieces.push_back(pieceAt(tag, text, start, size));
            if (start + 3 <= text.size())
                append(pieceAt(tag, text, start, 3));
        }
    }
    std::ranges::sort(shortPieces);
    const auto [first, last] = std::ranges::unique(shortPieces);
    shortPieces.erase(first, last);
    std::ranges::for_each(shortPieces, append);
    return tokens;
}

struct Numbered
{
    qint64 id = 0;
    QString itemCode;
    QString texts;
};

std::vector<Numbered> numbered(SqlConnection &connection, const QString &sql, const SqlParams &params)
{
    std::vector<Numbered> rows;
    auto statement = connection.prepare(sql, params);
    while (statement->executeStep())
        rows.push_back({statement->getColumn(0).getInt64(), QString::fromUtf8(statement->getColumn(1).getText("")),
                        QString::fromUtf8(statement->getColumn(2).getText(""))});
    return rows;
}

void addToIndex(SqlConnection &connection, qint64 id, const QString &itemTexts)
{
    connection.execute(QStringLiteral("INSERT INTO `%1` (rowid, pieces) VALUES (?1, ?2)").arg(searchTable),
                       {id, tokensOfTexts(itemTexts)});
}

void removeFromIndex(SqlConnection &connection, qint64 id, const QString &itemTexts)
{
    connection.execute(QStringLiteral("INSERT INTO `%1` (`%1`, rowid, pieces) VALUES ('delete', ?1, ?2)").arg(searchTable),
                       {id, tokensOfTexts(itemTexts)});
}

// The first eight bytes of a code after its first `from` bytes, as a number: codes in order give
// numbers in order; a code past every code gives the largest.
quint64 leadingBytes(const std::optional<QByteArray> &code, qsizetype from)
{
    if (!code)
        return ~quint64(0);
    quint64 value = 0;
    for (qsizetype at = from; at < from + 8; ++at)
        value = (value << 8) | (at < code->size() ? quint8(code->at(at)) : 0);
    return value;
}

// The stored neighbour of a code on one side, by code.
std::optional<Numbered> neighbour(SqlConnection &connection, const QString &code, bool below)
{
    auto rows = numbered(connection,
                         below ? QStringLiteral("SELECT id, itemCode, '' FROM `%1` WHERE itemCode < ?1 ORDER BY itemCode DESC LIMIT 1").arg(texts)
                               : QStringLiteral("SELECT id, itemCode, '' FROM `%1` WHERE itemCode > ?1 ORDER BY itemCode LIMIT 1").arg(texts),
                         {code});
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

// A free number for a code between its neighbours', where its code falls between theirs; none when
// they leave no number between them.
std::optional<qint64> numberBetween(const std::optional<Numbered> &low, const std::optional<Numbered> &high, const QString &code)
{
    const qint64 from = low ? low->id : 0;
    const qint64 to = high ? high->id : numberLimit;
    if (to - from < 2)
        return std::nullopt;
    const std::optional<QByteArray> lowCode = low ? std::optional(low->itemCode.toUtf8()) : std::optional(QByteArray());
    const std::optional<QByteArray> highCode = high ? std::optional(high->itemCode.toUtf8()) : std::nullopt;
    // Past the bytes both neighbours share, which the code shares too.
    qsizetype shared = 0;
    if (highCode) {
        while (shared < lowCode->size() && shared < highCode->size() && lowCode->at(shared) == highCode->at(shared))
            ++shared;
    }
    const quint64 lowValue = leadingBytes(lowCode, shared);
    const quint64 highValue = leadingBytes(highCode, shared);
    const quint64 value = leadingBytes(code.toUtf8(), shared);
    const long double share = highValue > lowValue ? (long double)(value - lowValue) / (long double)(highValue - lowValue) : 0.5L;
    const qint64 margin = std::min(numberStep, (to - from) / 2);
    return std::clamp(from + qint64((long double)(to - from) * share), from + margin, to - margin);
}

// Numbers the items around a code that has no free number between its neighbours' anew, evenly
// over a stretch wide enough for each to have the usual room, and answers the code's number.
qint64 spreadAround(SqlConnection &connection, const QString &code)
{
    for (qint64 reach = 8;; reach *= 2) {
        std::vector<Numbered> below =
            numbered(connection, QStringLiteral("SELECT * FROM `%1` WHERE itemCode < ?1 ORDER BY itemCode DESC LIMIT ?2").arg(texts),
                     {code, reach + 1});
        std::vector<Numbered> above =
            numbered(connection, QStringLiteral("SELECT * FROM `%1` WHERE itemCode > ?1 ORDER BY itemCode LIMIT ?2").arg(texts),
                     {code, reach + 1});
        const qint64 from = qsizetype(below.size()) > reach ? below.back().id : 0;
        const qint64 to = qsizetype(above.size()) > reach ? above.back().id : numberLimit;
        below.resize(std::min<std::size_t>(below.size(), std::size_t(reach)));
        above.resize(std::min<std::size_t>(above.size(), std::size_t(reach)));
        const qint64 places = qint64(below.size() + above.size()) + 1;
        const qint64 spacing = (to - from) / (places + 1);
        if (spacing < numberStep && (from > 0 || to < numberLimit))
            continue;
        std::ranges::reverse(below);
        for (const Numbered &row : below)
            removeFromIndex(connection, row.id, row.texts);
        for (const Numbered &row : above)
            removeFromIndex(connection, row.id, row.texts);
        connection.execute(QStringLiteral("DELETE FROM `%1` WHERE itemCode IN (SELECT value FROM json_each(?1))").arg(texts),
                           {jsonOf([&] {
                               QStringList codes;
                               for (const auto *side : {&below, &above}) {
                                   for (const Numbered &row : *side)
                                       codes << row.itemCode;
                               }
                               return codes;
                           }())});
        qint64 number = from;
        const auto renumber = [&](Numbered &row) {
            number += spacing;
            row.id = number;
            connection.execute(QStringLiteral("INSERT INTO `%1` (id, itemCode, texts) VALUES (?1, ?2, ?3)").arg(texts),
                               {row.id, row.itemCode, row.texts});
            addToIndex(connection, row.id, row.texts);
        };
        std::ranges::for_each(below, renumber);
        number += spacing;
        const qint64 own = number;
        std::ranges::for_each(above, renumber);
        return own;
    }
}

// Reads the items (a JSON list of codes) again: an item keeps its number while it is stored, a new
// one takes a number between its neighbours', and one no longer stored leaves the index.
void indexItems(SqlConnection &connection, const QString &codes)
{
    QHash<QString, QString> current = textsOfItems(connection, codes);
    for (const Numbered &old :
         numbered(connection, QStringLiteral("SELECT * FROM `%1` WHERE itemCode IN (SELECT value FROM json_each(?1))").arg(texts),
                  {codes})) {
        const auto now = current.constFind(old.itemCode);
        if (now != current.cend() && *now == old.texts) {
            current.erase(now);
            continue;
        }
        removeFromIndex(connection, old.id, old.texts);
        if (now == current.cend()) {
            connection.execute(QStringLiteral("DELETE FROM `%1` WHERE id = ?1").arg(texts), {old.id});
            continue;
        }
        connection.execute(QStringLiteral("UPDATE `%1` SET texts = ?1 WHERE id = ?2").arg(texts), {*now, old.id});
        addToIndex(connection, old.id, *now);
        current.erase(now);
    }
    // New items in code order, each numbered beside the one before it.
    QList<std::pair<QByteArray, QString>> added;
    for (auto item = current.cbegin(); item != current.cend(); ++item)
        added.append({item.key().toUtf8(), item.key()});
    std::ranges::sort(added);
    for (const auto &[bytes, code] : std::as_const(added)) {
        const std::optional<qint64> free = numberBetween(neighbour(connection, code, true), neighbour(connection, code, false), code);
        const qint64 id = free ? *free : spreadAround(connection, code);
        connection.execute(QStringLiteral("INSERT INTO `%1` (id, itemCode, texts) VALUES (?1, ?2, ?3)").arg(texts),
                           {id, code, current.value(code)});
        addToIndex(connection, id, current.value(code));
    }
}

// Reads again the items of the first `limit` notes (every note when none), and takes every note of
// theirs: an item written table by table is read once. Answers how many items it took. While a new
// index reads every item, an item it has not reached yet waits for it.
qint64 readNoted(SqlConnection &connection, std::optional<qint64> limit)
{
    const QStringList items = connection.queryTexts(
        limit ? QStringLiteral("SELECT DISTINCT itemCode FROM (SELECT itemCode FROM `%1` ORDER BY rowid LIMIT ?1)").arg(noted)
              : QStringLiteral("SELECT DISTINCT itemCode FROM `%1`").arg(noted),
        limit ? SqlParams{*limit} : SqlParams{});
    if (items.isEmpty())
        return 0;
    const QString json = jsonOf(items);
    connection.transaction([&json](SqlConnection &inTransaction) {
        const QStringList reached = inTransaction.queryTexts(
            QStringLiteral("SELECT value FROM json_each(?1) WHERE NOT EXISTS (SELECT 1 FROM `%1` WHERE lastItemCode IS NULL OR "
                           "lastItemCode < value)")
                .arg(building),
            {json});
        indexItems(inTransaction, jsonOf(reached));
        inTransaction.execute(QStringLiteral("DELETE FROM `%1` WHERE itemCode IN (SELECT value FROM json_each(?1))").arg(noted), {json});
    });
    return items.size();
}

void setAutomerge(SqlConnection &connection, qint64 segments)
{
    connection.execute(QStringLiteral("INSERT INTO `%1` (`%1`, rank) VALUES ('automerge', ?1)").arg(searchTable), {segments});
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
    const QStringList read =
        *started ? connection.queryTexts(QStringLiteral("SELECT itemCode FROM POSItemEntity WHERE itemCode > (SELECT lastItemCode "
                                                        "FROM `%1`) ORDER BY itemCode LIMIT ?1")
                                             .arg(building),
                                         {sliceItems})
                 : connection.queryTexts(QStringLiteral("SELECT itemCode FROM POSItemEntity ORDER BY itemCode LIMIT ?1"), {sliceItems});
    if (read.isEmpty()) {
        connection.execute(QStringLiteral("DELETE FROM `%1`").arg(building));
        setAutomerge(connection, automergeSegments);
        return 0;
    }
    indexItems(connection, jsonOf(read));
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
    QStringList names;
    for (const QString &prefix : earlierPrefixes) {
        names += connection.queryTexts(QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE ?1 ESCAPE '\\' AND %1").arg(kind),
                                       {QString(prefix).replace(QLatin1Char('_'), QStringLiteral("\\_")) + QLatin1Char('%')});
    }
    return names;
}

// Earlier forms of the index stop noting rows as soon as the store opens; their tables, large in a
// large store, go a slice of rows at a time once the index is built (dropping them whole would keep
// the open, or the worker, waiting for seconds). Answers whether anything of them is left.
bool clearEarlierSlice(SqlConnection &connection)
{
    const QStringList virtualTables = earlierObjects(connection, QStringLiteral("type = 'table' AND sql LIKE 'CREATE VIRTUAL TABLE%'"));
    const QStringList tables = earlierObjects(connection, QStringLiteral("type = 'table' AND sql NOT LIKE 'CREATE VIRTUAL TABLE%'"));
    if (virtualTables.isEmpty() && tables.isEmpty())
        return false;
    const auto shadowOf = [&virtualTables](const QString &table, const QString &suffix) {
        return table.endsWith(suffix) && virtualTables.contains(table.chopped(suffix.size()));
    };
    for (const QString &table : tables) {
        // A full-text table is dropped through its own module, which reads its settings, its
        // structure and the records under the row ids up to 10 (its averages and its structure) first.
        if (shadowOf(table, QStringLiteral("_config")) || shadowOf(table, QStringLiteral("_idx")))
            continue;
        // A table without row ids is cleared by its key.
        const QStringList key = connection.queryTexts(QStringLiteral("SELECT name FROM pragma_table_info(?1) WHERE pk = 1"), {table});
        const bool withoutRowid =
            connection.queryInteger(QStringLiteral("SELECT sql LIKE '%WITHOUT ROWID%' FROM sqlite_master WHERE name = ?1"), {table})
                .value_or(0)
            != 0;
        const QString row = withoutRowid && !key.isEmpty() ? QLatin1Char('`') + key.front() + QLatin1Char('`') : QStringLiteral("rowid");
        const QString kept = shadowOf(table, QStringLiteral("_data")) ? QStringLiteral(" WHERE rowid > 10") : QString();
        if (connection.execute(QStringLiteral("DELETE FROM `%1` WHERE %2 IN (SELECT %2 FROM `%1`%3 LIMIT ?1)").arg(table, row, kept),
                               {clearRows})
            > 0)
            return true;
    }
    for (const QString &table : virtualTables + tables)
        connection.execute(QStringLiteral("DROP TABLE IF EXISTS `%1`").arg(table));
    return false;
}

// Merges a slice of the full-text index's segments, of which every write leaves one more and a lookup
// reads each: once the merging is done no two are left of a size. Answers whether it merged anything.
bool mergeSlice(SqlConnection &connection)
{
    const qint64 before = connection.handle().getTotalChanges();
    connection.execute(QStringLiteral("INSERT INTO `%1` (`%1`, rank) VALUES ('merge', ?1)").arg(searchTable), {mergePages});
    // FTS5 counts one change for the command itself.
    return connection.handle().getTotalChanges() - before >= 2;
}

// While the index is read or merged in the background its commits need not wait for the disk, as it
// can always be read again, so that what waits for the worker does not wait for them either (a
// later commit that waits takes them along), and the log is copied into the file in larger, fewer
// steps. Answers what puts the connection's settings back.
auto writingInBackground(SqlConnection &connection)
{
    const qint64 synchronous = connection.queryInteger(QStringLiteral("PRAGMA synchronous")).value_or(2);
    const qint64 checkpointPages = connection.queryInteger(QStringLiteral("PRAGMA wal_autocheckpoint")).value_or(1000);
    connection.execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
    connection.queryInteger(QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(catchUpCheckpointPages));
    return qScopeGuard([&connection, synchronous, checkpointPages] {
        connection.execute(QStringLiteral("PRAGMA synchronous = %1").arg(synchronous));
        connection.queryInteger(QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(checkpointPages));
    });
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
    connection.execute(QStringLiteral("INSERT INTO `%1` (`%1`, rank) VALUES ('usermerge', 2)").arg(searchTable));
    connection.execute(QStringLiteral("INSERT INTO `%1` (lastItemCode) VALUES (NULL)").arg(building));
}

// Tokens quoted as one phrase of a full-text query: the tokens hold no quote.
QString quoted(const std::vector<Piece> &pieces)
{
    QString phrase = QStringLiteral("\"");
    for (const Piece &piece : pieces) {
        if (phrase.size() > 1)
            phrase += QLatin1Char(' ');
        appendToken(piece, phrase);
    }
    return phrase + QLatin1Char('"');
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

void POSItemSearchIndex::indexWritten(SqlConnection &connection)
{
    connection.execute(QStringLiteral("SAVEPOINT item_search_index"));
    try {
        readNoted(connection, std::nullopt);
    } catch (const SQLite::Exception &) {
        connection.execute(QStringLiteral("ROLLBACK TO item_search_index"));
    }
    connection.execute(QStringLiteral("RELEASE item_search_index"));
}

POSItemSearchIndex::CatchUp POSItemSearchIndex::catchUp(SqlConnection &connection, const std::function<bool()> &enough,
                                                        qint64 commitMillis, const std::function<void(qint64 itemsRead)> &committed)
{
    const auto restore = writingInBackground(connection);
    connection.transaction([](SqlConnection &inTransaction) {
        if (anyLeft(inTransaction, building))
            setAutomerge(inTransaction, automergeSegmentsReadingEveryItem);
    });
    CatchUp done;
    bool anyRead = false;
    bool stop = false;
    while (!stop && !done.finished) {
        QElapsedTimer batch;
        batch.start();
        connection.transaction([&](SqlConnection &inTransaction) {
            do {
                const qint64 notes = readNoted(inTransaction, sliceItems);
                anyRead = anyRead || notes > 0;
                if (notes == 0) {
                    const qint64 read = buildSlice(inTransaction);
                    done.itemsRead += read;
                    // Once it holds every item the index is committed, and searches use it, before
                    // what an earlier form left is cleared.
                    if (read == 0 && (anyRead || done.itemsRead > 0)) {
                        stop = true;
                        break;
                    }
                    done.finished = read == 0 && !clearEarlierSlice(inTransaction);
                }
                stop = enough();
            } while (!done.finished && !stop && batch.elapsed() < commitMillis);
        });
        committed(done.itemsRead);
    }
    return done;
}

bool POSItemSearchIndex::merge(SqlConnection &connection, const std::function<bool()> &enough, qint64 commitMillis)
{
    const auto restore = writingInBackground(connection);
    bool merging = true;
    bool stop = false;
    while (merging && !stop) {
        QElapsedTimer batch;
        batch.start();
        connection.transaction([&](SqlConnection &inTransaction) {
            do {
                merging = mergeSlice(inTransaction);
                stop = enough();
            } while (merging && !stop && batch.elapsed() < commitMillis);
        });
    }
    // A merge writes the log long: it shrinks back once it is copied into the file.
    if (!merging)
        connection.queryInteger(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return !merging;
}

std::optional<POSItemSearchIndex::Reading> POSItemSearchIndex::readingEveryItem(SqlConnection &connection)
{
    const QStringList read = connection.queryTexts(QStringLiteral("SELECT coalesce(lastItemCode, '') FROM `%1`").arg(building));
    if (read.isEmpty())
        return std::nullopt;
    const qint64 items = connection.queryInteger(QStringLiteral("SELECT count(*) FROM POSItemEntity")).value_or(0);
    const qint64 left = connection.queryInteger(QStringLiteral("SELECT count(*) FROM POSItemEntity WHERE itemCode > ?1"), {read.front()})
                            .value_or(0);
    return Reading{items - left, items};
}

bool POSItemSearchIndex::readsEveryItem(SqlConnection &connection)
{
    return anyLeft(connection, building);
}

POSItemSearchIndex::Holding POSItemSearchIndex::holding(SqlConnection &connection)
{
    Holding holding;
    holding.anyNoted = anyLeft(connection, noted);
    if (const QStringList read = connection.queryTexts(QStringLiteral("SELECT lastItemCode FROM `%1`").arg(building)); !read.isEmpty()) {
        holding.reading = true;
        if (connection.queryInteger(QStringLiteral("SELECT lastItemCode IS NOT NULL FROM `%1`").arg(building)).value_or(0) != 0)
            holding.readUpTo = read.front();
    }
    return holding;
}

std::optional<QString> POSItemSearchIndex::query(Field field, const QString &foldedText)
{
    if (foldedText.isEmpty() || foldedText.contains(QChar::Null))
        return std::nullopt;
    const std::u32string codePoints = foldedCodePoints(foldedText);
    const char tag = tagOf(field);
    if (codePoints.size() < 3)
        return quoted({pieceAt(tag, codePoints, 0, codePoints.size())});
    // The phrase of the pieces of the text's first characters, and of its last ones when more are
    // left: the items holding the text hold both. A common start of a longer text ("10.000 I.E. 4")
    // would name many items that do not hold its end.
    std::vector<Piece> pieces;
    for (std::size_t start = 0; start + 3 <= codePoints.size(); ++start)
        pieces.push_back(pieceAt(tag, codePoints, start, 3));
    if (pieces.size() <= queryPieces)
        return quoted(pieces);
    return QStringLiteral("(%1 AND %2)")
        .arg(quoted({pieces.begin(), pieces.begin() + queryPieces}), quoted({pieces.end() - queryPieces, pieces.end()}));
}

QString POSItemSearchIndex::walk(const QString &query, const std::optional<QString> &after, const QString &test)
{
    // Past the number of the last item up to the code, so that the index goes straight there.
    const QString from = after ? QStringLiteral(" AND `%1`.rowid > coalesce((SELECT id FROM `%2` WHERE itemCode <= %3 ORDER BY itemCode "
                                                "DESC LIMIT 1), 0)")
                                     .arg(searchTable, texts, *after)
                               : QString();
    return QStringLiteral("SELECT k.id, k.itemCode, %1 FROM `%2` CROSS JOIN `%3` AS k ON k.id = `%2`.rowid CROSS JOIN POSItemEntity "
                          "AS i ON i.itemCode = k.itemCode WHERE `%2` MATCH %4%5 ORDER BY `%2`.rowid")
        .arg(test, searchTable, texts, query, from);
}

QString POSItemSearchIndex::notedItems(const std::optional<QString> &after, const std::optional<QString> &upTo, const QString &test)
{
    QStringList conditions;
    if (after)
        conditions << QStringLiteral("itemCode > ") + *after;
    if (upTo)
        conditions << QStringLiteral("itemCode <= ") + *upTo;
    return QStringLiteral("SELECT i.itemCode, %1 FROM (SELECT DISTINCT itemCode FROM `%2`%3 ORDER BY itemCode) AS n CROSS JOIN "
                          "POSItemEntity AS i ON i.itemCode = n.itemCode ORDER BY n.itemCode")
        .arg(test, noted, conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")));
}
