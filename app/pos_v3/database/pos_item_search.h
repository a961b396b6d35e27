#pragma once

#include "localized_object.h"
#include "pos_v3/models/filter.h"
#include "pos_v3/models/pos_serial.h"
#include "sql_row.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class POSItemSearchMarks;
class SqlConnection;

// The statements of one item search over the store. The view holds one row per combination of an
// item's batches, serials, barcodes and ingredients; the search finds its page of items instead, each
// item tested table by table, and then reads each page item's row of the view. The items it tests
// are those the search index names, in code order, beside the items the index does not hold (yet)
// read from the tables; every item is read in code order once, a slice at a time, so that other
// statements run between slices, and the reading stops as soon as the page is full. A page starts
// where an earlier page of the same search ended, when the store has not changed since.
class POSItemSearch
{
public:
    // Refuses a filter on a column the view does not have, a text past the length the store takes, a
    // negative page size or offset and an unknown mode, before any statement runs.
    POSItemSearch(int pageSize, const QList<Filter> &filters, bool hideUnavailableItems, int offset,
                  const QList<LocalizedObject> &itemGroups, const QString &searchMode, SerialUse use);

    // The page's item codes as far as they are found, in code order.
    struct Page
    {
        QStringList itemCodes;
        bool complete = false;
        // How many fitting items are still to skip.
        qint64 skip = 0;
        // The code of the last item read, none before the first.
        std::optional<QString> readTo;
        // Whether it has come past the items the index holds while the index reads every item: reading
        // the items it does not hold yet from the tables goes on for long in a large store.
        bool readsUnheld = false;
        // Whether the first slice has looked for where an earlier page ended, and what the store was then.
        bool started = false;
        qint64 stamp = 0;
    };

    // The page before its first slice.
    [[nodiscard]] Page start() const;
    // Reads on for about a millisecond, or until the page is full or no item is left; through the
    // search index where the store has one (`indexed`). The marks say where earlier pages ended and
    // learn where this one has come to.
    void readSlice(SqlConnection &connection, Page &page, bool indexed, POSItemSearchMarks &marks) const;

    // For a page whose reading stopped past what the index holds: adds the items past where it read
    // whose code is the whole text of the search's code filter (as typed, in capitals or in small
    // letters) and that belong on the page. A code typed whole is one lookup, however far the
    // reading is from it.
    void addWholeCodes(SqlConnection &connection, Page &page) const;

    // The statement reading the view's row of each of the page's items, with its values.
    [[nodiscard]] std::pair<QString, SqlParams> viewRows(const QStringList &itemCodes) const;

    // A filter with its column (a position among the view's columns), its text folded and the
    // placeholders of that text and of its LIKE pattern.
    struct BoundFilter
    {
        qsizetype column = 0;
        QString text;
        QString part;
        QString pattern;
    };

private:
    [[nodiscard]] QString bind(SqlValue value);
    void readOn(SqlConnection &connection, Page &page, bool indexed) const;

    QList<BoundFilter> m_filters;
    int m_pageSize = 0;
    int m_offset = 0;
    // The values of the statements' conditions, bound as ?1, ?2, ...; a statement adds its own after them.
    SqlParams m_params;
    // Whether an item i belongs on the page, as a condition.
    QString m_itemTest;
    // The view's conditions that pick each item's row.
    QString m_viewConditions;
    // What makes an item fit, as the marks know the search.
    QString m_key;
    // The texts of the code filter, as typed, in capitals and in small letters.
    QStringList m_wholeCodes;
    // The search index's query naming every item that may belong on the page; none when the index
    // cannot narrow the items down (no text, or a filter it does not hold).
    std::optional<QString> m_indexQuery;
};
