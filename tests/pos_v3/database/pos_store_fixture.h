/*
 * Gives database tests a store of their own in a temporary folder, with helpers to fill it and
 * look into it. SetUp() opens the database, and the helpers that touch it pass a job to its run()
 * and await the result, so a test reads as plain sequential code. The batch and serial builders
 * only fill an entity, which is stored once it is passed to insert().
 */
#pragma once

#include "pos_v3/database/entities/pos_item_batch_entity.h"
#include "pos_v3/database/entities/pos_item_entity.h"
#include "pos_v3/database/entities/pos_item_serial_entity.h"
#include "pos_v3/database/pos_database.h"
#include "support/await.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The date this many days from today's, in UTC, as the store keeps expiry dates.
inline QString utcDay(int offset)
{
    // The result has the form yyyy-MM-dd: on 2024-03-01 an offset of -1 gives 2024-02-29.
    return QDateTime::currentDateTimeUtc().date().addDays(offset).toString(Qt::ISODate);
}

// A fresh organisation file per test, with small helpers to seed and inspect rows.
class POSStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here ends SetUp(), and the test body is then not run.
        ASSERT_TRUE(m_dir.isValid());
        m_database = await(POSDatabase::open(m_dir.filePath(QStringLiteral("POS-test.db"))));
    }

    // Runs one or several statements.
    void exec(const QString &sql)
    {
        await(m_database->run([sql](SqlConnection &connection) { connection.executeScript(sql); }));
    }

    qint64 count(const QString &table, const QString &where = QStringLiteral("1"), SqlParams params = {})
    {
        // Both parts go in with a single arg() call, so a "%1" inside the condition is not itself
        // replaced. The default condition "1" holds for every row.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM `%1` WHERE %2").arg(table, where);
        return await(m_database->run([sql, params](SqlConnection &connection) {
            // COUNT(*) yields one row even for an empty table, so there is a value to dereference.
            return *connection.queryInteger(sql, params);
        }));
    }

    QStringList texts(const QString &sql, SqlParams params = {})
    {
        return await(m_database->run([sql, params](SqlConnection &connection) { return connection.queryTexts(sql, params); }));
    }

    // The entity type supplies the table name. There is no ORDER BY, so tests should not lean on
    // the order of several rows.
    template<SqlEntity Entity>
    std::vector<Entity> rows(const QString &where = QStringLiteral("1"))
    {
        return await(m_database->run([where](SqlConnection &connection) {
            return connection.query<Entity>(QStringLiteral("SELECT * FROM `%1` WHERE %2").arg(Entity::tableName, where));
        }));
    }

    template<SqlEntity Entity>
    qint64 insert(const Entity &entity)
    {
        return await(m_database->run([entity](SqlConnection &connection) { return connection.insert(entity); }));
    }

    void addItem(const QString &itemCode)
    {
        POSItemEntity item;
        item.itemCode = itemCode;
        item.itemTitle = itemCode + QStringLiteral(" title");
        item.itemGroupId = QStringLiteral("Drugs");
        item.defaultUOM = QStringLiteral("Box");
        item.description = QString();
        insert(item);
    }

    // Without an expiry date the field stays nullopt, which differs from an empty text.
    static POSItemBatchEntity batch(const QString &batchId, const QString &itemCode, double quantity,
                                    std::optional<QString> expiryDate = std::nullopt)
    {
        POSItemBatchEntity row;
        row.batchId = batchId;
        row.itemCode = itemCode;
        row.productionDate = QStringLiteral("2024-01-01");
        row.expiryDate = std::move(expiryDate);
        row.batchQty = quantity;
        return row;
    }

    static POSItemSerialEntity serial(const QString &serialNumber, const QString &itemCode,
                                      std::optional<QString> batchNumber, const QString &status)
    {
        POSItemSerialEntity row;
        row.serialNumber = serialNumber;
        row.itemCode = itemCode;
        row.batchNumber = std::move(batchNumber);
        row.status = status;
        return row;
    }

    // Declared before m_database so that it is destroyed after it: the fixture lets go of the
    // database before the folder is removed.
    QTemporaryDir m_dir;
    std::shared_ptr<POSDatabase> m_database;
};
