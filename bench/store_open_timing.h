#pragma once

// Times opens of a store file through POSDatabase, each printed beside a plain SQLite open with its
// page check (PRAGMA quick_check) of the same file in the same run: after the store's own clean close,
// which reads only the till's own pages, and as after a till that stopped without closing its store,
// which reads every page as that plain check does.

#include "pos_v3/database/pos_database.h"
#include "pos_v3/database/pos_store_clean_close.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <QCoroTask>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace StoreOpenTiming {

inline QCoro::Task<double> timeOpen(QString path, bool closedCleanly = true)
{
    if (!closedCleanly)
        POSStoreCleanClose::forget(path);
    QElapsedTimer timer;
    timer.start();
    const auto database = co_await POSDatabase::open(path);
    co_return double(timer.nsecsElapsed()) / 1e6;
}

inline double timePlainCheck(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    SQLite::Database plain(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement check(plain, "PRAGMA quick_check");
    check.executeStep();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Opens and closes the store `runs` times each way, printing every open.
inline QCoro::Task<> printOpens(QString path, int runs, QString what, QTextStream &out)
{
    for (int run = 0; run < runs; ++run) {
        const double open = co_await timeOpen(path);
        out << what << " open " << run + 1 << " after the store closed it: " << open
            << " ms (aim <= 1000 ms); plain open + quick_check: " << timePlainCheck(path) << " ms" << Qt::endl;
    }
    for (int run = 0; run < runs; ++run) {
        const double open = co_await timeOpen(path, false);
        out << what << " open " << run + 1 << " as after a stop without closing it: " << open
            << " ms (aim <= 1000 ms); plain open + quick_check: " << timePlainCheck(path) << " ms" << Qt::endl;
    }
}

} // namespace StoreOpenTiming
