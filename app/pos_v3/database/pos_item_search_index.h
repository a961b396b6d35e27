#pragma once

#include <QString>

#include <functional>
#include <optional>

class SqlConnection;

// An index of the texts the item search reads: each item's code, title, group and description, with
// the ids of its batches, its serial numbers, barcodes and active ingredients, held as the pieces of
// one, two and three characters they contain (folded as the search folds them), each piece under
// its field, the pieces of three characters in the order they stand in each text. Each item has a
// number in it that follows the order of the item codes, so the items that may hold a text come out
// of it in code order, a few at a time. The search still tests each
// of them against the tables, so what it finds does not depend on the index. The store's own writes
// read their items again in the same transaction; triggers note the items whose texts another writer
// changes, and the index reads them afterwards. Like the query indexes it lives beside the file
// format, whose version and tables stay as they are, and only plain SQLite reads and writes it, so
// an older app still opens and writes the file.
namespace POSItemSearchIndex {

enum class Field { Code, Title, Group, Description, Batch, Serial, Barcode, Ingredient };

// Makes the index when it is missing or differs from ours; a new one reads the stored items
// afterwards (catchUp), so that opening a large store does not wait for it, and earlier forms of it
// are cleared after that. Answers whether it is there: a SQLite without the full-text module leaves
// the search to the tables alone.
bool ensure(SqlConnection &connection);

// Makes the index anew and reads every item, in the caller's transaction: the plain way to build it,
// which a store in use cannot wait for (catchUp builds it in steps).
void rebuild(SqlConnection &connection);

// Reads again every item noted since it last ran, in the caller's transaction: what that
// transaction wrote. When it fails, the notes stay for the catch-up and the write goes on without it.
void indexWritten(SqlConnection &connection);

// Reads the noted items, then the items a new index has not read yet, then clears what earlier forms
// of the index left, a slice at a time, until `enough` answers true between slices, it has just read
// the last item, or nothing is left to do; it commits at the latest every `commitMillis`, and tells
// `committed` how many of the items a new index had not read it has read so far once searches, and
// the next catch-up after a stop, see them. Answers how many of those items it read, and whether it
// is done.
struct CatchUp
{
    qint64 itemsRead = 0;
    bool finished = false;
};
CatchUp catchUp(SqlConnection &connection, const std::function<bool()> &enough, qint64 commitMillis,
                const std::function<void(qint64 itemsRead)> &committed);

// Merges the pieces of the index that writes added apart, so that a lookup reads few places, a slice
// at a time, until `enough` answers true between slices or nothing is left to merge; it commits at
// the latest every `commitMillis`. Answers whether it is done. A merge rewrites much of the index:
// it is for when writes have stopped for a while.
bool merge(SqlConnection &connection, const std::function<bool()> &enough, qint64 commitMillis);

// While a new index reads every item (as after an older version's store opened): how many items it
// has read, by code, of how many are stored; none otherwise. Counting takes a while in a large store.
struct Reading
{
    qint64 read = 0;
    qint64 items = 0;
};
[[nodiscard]] std::optional<Reading> readingEveryItem(SqlConnection &connection);

// Whether a new index is reading every item; a few noted items to read again are no such reading.
[[nodiscard]] bool readsEveryItem(SqlConnection &connection);

// What the index holds: every stored item, or while it reads every item (`reading`) those up to
// `readUpTo` by code (none before the first), each as it was when read, except the items noted
// since (`anyNoted`), whose texts may have changed.
struct Holding
{
    bool reading = false;
    std::optional<QString> readUpTo;
    bool anyNoted = false;
};
[[nodiscard]] Holding holding(SqlConnection &connection);

// The full-text query naming every item that may hold the text (folded) in the field: those holding
// the pieces of three characters of its start one after the other, and of its end in a longer text,
// or the text itself when shorter. None when the text cannot be looked up. Queries combine with
// " OR " and " AND ".
[[nodiscard]] std::optional<QString> query(Field field, const QString &foldedText);

// The statement stepping through the items the query bound to `query` names, in code order, after
// the code bound to `after` when given: for each its number, its code and the value of `test` on its
// row `i` of POSItemEntity. An item noted since it was read may be missing or come anyway.
[[nodiscard]] QString walk(const QString &query, const std::optional<QString> &after, const QString &test);

// The statement stepping through the noted items in code order, after the code bound to `after` and
// up to the one bound to `upTo` when given: for each its code and the value of `test` on its row `i`.
[[nodiscard]] QString notedItems(const std::optional<QString> &after, const std::optional<QString> &upTo, const QString &test);

} // namespace POSItemSearchIndex
