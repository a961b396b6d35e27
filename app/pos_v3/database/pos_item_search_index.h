#pragma once

#include <QString>
#include <QStringList>

class SqlConnection;

// A trigram index of the texts the item search reads (item codes, titles, groups and descriptions,
// with the keys of the item's active ingredients; batch ids, serial numbers, barcodes), kept in step
// with the item tables: triggers note the rows written, and catchUp indexes them. It tells
// which rows may contain a text, in any letter case, without reading every row; the search still
// tests those rows with its own LIKE, so what it finds does not depend on the index. Like the query
// indexes it lives beside the file format, whose version and tables stay as they are.
namespace POSItemSearchIndex {

// Makes the index when it is missing or differs from ours, with every stored row noted for catchUp,
// so that opening a large store does not wait for its indexing; answers whether it is there. A
// SQLite without the full-text module leaves the search to the tables alone.
bool ensure(SqlConnection &connection);

// Indexes the first rows written since it last ran, whatever wrote them: at most `limit` noted rows
// of each table, all of them when negative, in one transaction. True when every row is indexed:
// only then may a search trust the index to name every row that holds a text.
bool catchUp(SqlConnection &connection, qint64 limit);

// The statement answering the distinct stored active ingredients that contain the LIKE pattern bound
// to the placeholder.
[[nodiscard]] QString ingredientsLike(const QString &pattern);

// The keys under which the items' index holds the stored active ingredients that contain the text
// of the LIKE literal, ignoring case as LIKE does: at most `limit` of them.
[[nodiscard]] QStringList ingredientKeys(SqlConnection &connection, const QString &likeLiteral, qint64 limit);

// The lookup of the items holding an ingredient of one of the keys.
[[nodiscard]] QString ingredientLookup(const QStringList &keys);

// Whether the index holds the column of the table.
[[nodiscard]] bool holds(const QString &table, const QString &column);

// Whether a text can be looked up: trigrams need three characters.
[[nodiscard]] bool canLookUp(const QString &text);

// The lookup of rows where one of the columns contains the text, ignoring case; lookups combine
// with " OR " and " AND ".
[[nodiscard]] QString lookup(const QStringList &columns, const QString &text);

// The statement answering the item codes whose rows of the table fit the lookup bound to the placeholder.
[[nodiscard]] QString itemCodes(const QString &table, const QString &placeholder);

// The statement answering the row ids (dbId) of the child table's rows that fit the lookup.
[[nodiscard]] QString rowIds(const QString &table, const QString &placeholder);

// How many rows of the table fit the lookup, counting no further than the limit.
[[nodiscard]] qint64 countUpTo(SqlConnection &connection, const QString &table, const QString &lookup, qint64 limit);

} // namespace POSItemSearchIndex
