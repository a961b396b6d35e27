/*
 * Keeps for each search a sorted map from a count of fitting items to the item code reached there,
 * in a list ordered by use. The three public methods run `check` first, so marks of an older state
 * are gone before one is read or added. A caller takes `stamp` before searching and hands it to
 * `note` afterwards.
 */
#include "pos_item_search_marks.h"

#include "sql_connection.h"

#include <sqlite3.h>

#include <QDateTime>

#include <algorithm>

namespace {

// A list or two and the searches typed before them.
constexpr std::size_t searchesKept = 8;
// Far more pages than a list shows: the earliest go first.
constexpr std::size_t marksKept = 512;

} // namespace

qint64 POSItemSearchMarks::stamp(SqlConnection &connection)
{
    check(connection);
    return m_stamp;
}

std::optional<POSItemSearchMarks::Mark> POSItemSearchMarks::before(SqlConnection &connection, const QString &search, qint64 fitting)
{
    check(connection);
    const auto found = std::ranges::find(m_searches, search, &std::pair<QString, std::map<qint64, QString>>::first);
    if (found == m_searches.end())
        return std::nullopt;
    // Splicing relinks the node without copying it, so `found` stays valid below.
    m_searches.splice(m_searches.begin(), m_searches, found);
    const std::map<qint64, QString> &marks = found->second;
    // The first mark past `fitting`, so the one before it is wanted: with marks at 50 and 100, 80
    // gives 50 and 100 gives 100.
    auto mark = marks.upper_bound(fitting);
    if (mark == marks.begin())
        return std::nullopt;
    --mark;
    return Mark{mark->first, mark->second};
}

void POSItemSearchMarks::note(SqlConnection &connection, const QString &search, const Mark &mark, qint64 stamp)
{
    check(connection);
    // The store changed while the search ran, so its count may mix two states.
    if (stamp != m_stamp)
        return;
    auto found = std::ranges::find(m_searches, search, &std::pair<QString, std::map<qint64, QString>>::first);
    if (found == m_searches.end()) {
        m_searches.emplace_front(search, std::map<qint64, QString>());
        if (m_searches.size() > searchesKept)
            m_searches.pop_back();
        found = m_searches.begin();
    }
    std::map<qint64, QString> &marks = found->second;
    marks.insert_or_assign(mark.fitting, mark.itemCode);
    if (marks.size() > marksKept)
        marks.erase(marks.begin());
}

void POSItemSearchMarks::check(SqlConnection &connection)
{
    // The data version moves with every commit of another connection, the changes with every write
    // of this one.
    const std::tuple state{connection.queryInteger(QStringLiteral("PRAGMA data_version")).value_or(0),
                           qint64(sqlite3_total_changes64(connection.handle().getHandle())),
                           QDateTime::currentDateTimeUtc().date().toJulianDay()};
    // An empty `m_state` equals no tuple, so the first call moves the stamp to 1.
    if (m_state == state)
        return;
    m_state = state;
    ++m_stamp;
    m_searches.clear();
}
