#pragma once

#include "localized_object.h"
#include "pos_v3/models/filter.h"
#include "pos_v3/models/pos_serial.h"
#include "sql_row.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class SqlConnection;

// The statements of one item search over the store. The view holds one row per combination of an
// item's batches, serials, barcodes and ingredients; the search finds its page of items instead, each
// item tested table by table, and then reads each page item's row of the view. The items of the page
// are those the search index names, when it names few, or else those met reading the items in code
// order, a slice at a time, so that other statements run between slices.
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
        // Reading in code order: the last item read, and how many fitting items are still to skip and take.
        std::optional<QString> after;
        qint64 skip = 0;
        qint64 take = 0;
        // How many items the next slice passes over: as many as take about a millisecond.
        qint64 sliceItems = 0;
    };

    // Asks the index first when it holds every item (`indexed`), and reads the first slice of items
    // when it cannot name few enough of them.
    [[nodiscard]] Page findPage(SqlConnection &connection, bool indexed) const;
    // Reads the next slice of items in code order; through the items' texts where the index holds
    // every item (`indexed`).
    void readSlice(SqlConnection &connection, Page &page, bool indexed) const;

    // The statement reading the view's row of each of the page's items, with its values.
    [[nodiscard]] std::pair<QString, SqlParams> viewRows(const QStringList &itemCodes) const;

    // A filter with its column (a position among the view's columns), the placeholder of its LIKE
    // pattern and its text lower-cased.
    struct BoundFilter
    {
        qsizetype column = 0;
        QString placeholder;
        QString text;
    };

private:
    [[nodiscard]] QString bind(SqlValue value);

    QList<BoundFilter> m_filters;
    bool m_advanced = false;
    SerialUse m_use = SerialUse::Sale;
    int m_pageSize = 0;
    int m_offset = 0;
    // The values of both statements' conditions, bound as ?1, ?2, ...; a statement adds its own after them.
    SqlParams m_params;
    // Whether an item i belongs on the page, as a condition.
    QString m_itemTest;
    // The view's conditions that pick each item's row.
    QString m_viewConditions;
    // A test of an item's texts in the index (k.texts) that every item of the page passes; none when
    // a filter's column is not in the index.
    QString m_textsTest;
};
