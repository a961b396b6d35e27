#pragma once

#include <QString>

#include <functional>

class SqlConnection;

// An index of the texts the item search reads: each item's code, title, group and description, with
// the ids of its batches, its serial numbers, barcodes and active ingredients, held as the pieces of
// one, two and three characters they contain, each piece under its field. It names the items that
// may hold a text in a field without reading every row; the search still tests those items with its
// own LIKE, so what it finds does not depend on the index. Triggers note the items whose texts
// change, whatever writes them, and the index reads them again. Like the query indexes it lives beside
// the file format, whose version and tables stay as they are, and only plain SQLite reads and writes
// it, so an older app still opens and writes the file.
namespace POSItemSearchIndex {

enum class Field { Code, Title, Group, Description, Batch, Serial, Barcode, Ingredient };

// Makes the index when it is missing or differs from ours, replacing any earlier form of it; a new
// one reads the stored items afterwards (catchUp), so that opening a large store does not wait for
// it. Answers whether it is there: a SQLite without the full-text module leaves the search to the
// tables alone.
bool ensure(SqlConnection &connection);

// Makes the index anew and reads every item, in the caller's transaction: the plain way to build it,
// which a store in use cannot wait for (catchUp builds it in steps).
void rebuild(SqlConnection &connection);

// Reads again the items noted since it last ran, at most the first `limit` notes; answers
// isComplete().
bool indexNoted(SqlConnection &connection, qint64 limit);

// Reads the noted items, then the items a new index has not read yet, then clears what an earlier
// form of the index left, a slice at a time, until `enough` (told how many notes and items were read
// so far) answers true between slices, it has just read the last item, or nothing is left to do; it
// commits at the latest every `commitMillis`. At a commit the full-text index writes out what it
// gathered, which takes the longer the more it gathered, and merges its pieces, which costs the
// more the more pieces there are. Answers how many notes and items it read, and whether it is done.
struct CatchUp
{
    qint64 itemsRead = 0;
    bool finished = false;
};
CatchUp catchUp(SqlConnection &connection, const std::function<bool(qint64 itemsRead)> &enough, qint64 commitMillis);

// How many notes and items the index has still to read, about.
[[nodiscard]] qint64 itemsToRead(SqlConnection &connection);

// Whether the index holds every stored item as it is now: only then may a search trust it to name
// every item that holds a text.
[[nodiscard]] bool isComplete(SqlConnection &connection);

// Whether a text can be looked up.
[[nodiscard]] bool canLookUp(const QString &text);

// Which pieces of a text a lookup takes: the rarest few, as a sample of the items tells them; or
// every piece. Either leaves out, past the rarest, a piece more than an eighth of the items hold,
// unless every piece is that common.
enum class Pieces { Rarest, Every };

// The lookup of items that may hold the text in the field, ignoring case: those holding its pieces
// (of three characters, or the text itself when shorter) that `pieces` takes. Every item holding the
// text is among them. Lookups combine with " OR " and " AND ".
[[nodiscard]] QString lookup(SqlConnection &connection, Field field, const QString &text, Pieces pieces);

// How many items the index holds, about (from its sample).
[[nodiscard]] qint64 itemsHeld(SqlConnection &connection);

// How many items fit the lookup, counting no further than the limit.
[[nodiscard]] qint64 countUpTo(SqlConnection &connection, const QString &lookup, qint64 limit);

// The statement answering the codes of the items that fit the lookup bound to the placeholder, and
// whose texts (the column `k.texts` of textsTable()) pass the test, when one is given.
[[nodiscard]] QString itemCodes(const QString &placeholder, const QString &textsTest);

// The table of every item's texts (all its fields one after the other) by item code, which
// isComplete() keeps as the tables hold them: an item whose texts do not contain a text holds it
// in none of its fields.
[[nodiscard]] QString textsTable();

} // namespace POSItemSearchIndex
