/*
 * Gives each test its own database file and runs the helpers' SQL through the database's run,
 * waiting for the result before they return.
 */
#pragma once

#include "pos_v3/database/pos_database.h"
#include "support/await.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

// A fresh database file per test, with small helpers to look at its tables directly.
class StoreFixture : public ::testing::Test
{
protected:
    void SetUp() override { m_database = await(POSDatabase::open(m_dir.filePath(QStringLiteral("POS-test.db")))); }

    qint64 count(const QString &table, const QString &where = QStringLiteral("1"), SqlParams params = {})
    {
        // Table and condition become part of the SQL text; values belong in params.
        const QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where);
        return await(m_database->run([sql, params](SqlConnection &connection) {
            return *connection.queryInteger(sql, params);
        }));
    }

    QStringList texts(const QString &sql, SqlParams params = {})
    {
        return await(m_database->run([sql, params](SqlConnection &connection) { return connection.queryTexts(sql, params); }));
    }

    void execute(const QString &sql)
    {
        await(m_database->run([sql](SqlConnection &connection) { connection.executeScript(sql); }));
    }

    // Declared before the database, so it is destroyed after it: the fixture lets go of the store
    // before the folder is removed.
    QTemporaryDir m_dir;
    std::shared_ptr<POSDatabase> m_database;
};
