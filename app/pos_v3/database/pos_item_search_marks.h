#pragma once

#include <QString>

#include <list>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

class SqlConnection;

// Where the pages of recent item searches ended: for a search, how many items fit it up to an item
// code. A list asks its pages one after another, so the next page reads on from where the last one
// ended instead of testing every earlier item again. The marks hold only while the store is as it was
// when they were made: any write, of this connection or another, and a new day (expiry dates count
// from today) forget them all. Used on the database's worker only.
class POSItemSearchMarks
{
public:
    struct Mark
    {
        // How many items fit the search up to and including the code.
        qint64 fitting = 0;
        QString itemCode;
    };

    // What the store is now: a search notes its marks only if it is the same when it ends.
    [[nodiscard]] qint64 stamp(SqlConnection &connection);
    // The furthest mark of the search at most `fitting` items in, if any.
    [[nodiscard]] std::optional<Mark> before(SqlConnection &connection, const QString &search, qint64 fitting);
    // Notes how far a search read, unless the store has changed since `stamp`.
    void note(SqlConnection &connection, const QString &search, const Mark &mark, qint64 stamp);

private:
    // Forgets every mark once the store or the day has changed.
    void check(SqlConnection &connection);

    // What the store and the day were when the marks were made.
    std::optional<std::tuple<qint64, qint64, qint64>> m_state;
    qint64 m_stamp = 0;
    // The searches, the most recent first, each with its marks by how many items fit.
    std::list<std::pair<QString, std::map<qint64, QString>>> m_searches;
};
