#pragma once

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QString>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <vector>

// Reaches a store file the way another program would: plain SQLite, no app code in between.
namespace SqliteFile {

// The app may still be writing (its search index catches up after an open): wait for its lock.
constexpr int kBusyTimeoutMs = 10'000;

using Row = QMap<QString, QString>;
inline const QString kNull = QStringLiteral("<NULL>");

inline void run(const QString &path, const QString &sql)
{
    sqlite3 *handle = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &handle), SQLITE_OK);
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    char *error = nullptr;
    const int result = sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(handle);
    ASSERT_EQ(result, SQLITE_OK) << message;
}

inline std::vector<Row> rows(const QString &path, const QString &sql)
{
    sqlite3 *handle = nullptr;
    sqlite3_open(path.toUtf8().constData(), &handle);
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    sqlite3_stmt *statement = nullptr;
    std::vector<Row> rows;
    // A table an older file lacks reads as no rows.
    if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            Row row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
                row.insert(QString::fromUtf8(sqlite3_column_name(statement, i)), text ? QString::fromUtf8(text) : kNull);
            }
            rows.push_back(row);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return rows;
}

// The first column of the first row, or an empty text.
inline QString value(const QString &path, const QString &sql)
{
    const auto found = rows(path, sql);
    return found.empty() ? QString() : found.front().first();
}

inline QByteArray hash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace SqliteFile
