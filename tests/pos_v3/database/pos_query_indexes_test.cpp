/*
 * Checks the extra indexes made for the store's queries: that opening a database creates them,
 * that they leave the file format as it was, and that the query planner uses them. Objects are
 * told apart by name in sqlite_master: vendora_ marks the additions, sqlite_ marks SQLite's own,
 * and the rest is the format. Plans are read with EXPLAIN QUERY PLAN, so the queries are judged by
 * how they would run, without any rows in the tables.
 */
#include "pos_store_fixture.h"
#include "support/await.h"

#include "pos_v3/database/pos_query_indexes.h"

#include <SQLiteCpp/Statement.h>

namespace {

class POSQueryIndexesTest : public POSStoreTest
{
protected:
    // The plan's steps, one text each ("SEARCH ... USING INDEX ...", "SCAN ...").
    QStringList plan(const QString &sql)
    {
        return await(m_database->run([sql](SqlConnection &connection) {
            // The prefix makes SQLite describe the statement instead of running it. Parameters can
            // stay unbound, and the UPDATE in the list below changes nothing.
            SQLite::Statement statement(connection.handle(), "EXPLAIN QUERY PLAN " + sql.toStdString());
            QStringList steps;
            while (statement.executeStep())
                steps << QString::fromStdString(statement.getColumn("detail").getString());
            return steps;
        }));
    }

    // The query indexes; the item search index keeps one of its own beside them.
    qint64 ours()
    {
        // An underscore in LIKE matches any one character, so it is escaped to stand for itself.
        // The doubled backslash in C++ reaches SQL as a single one.
        return count(QStringLiteral("sqlite_master"), QStringLiteral("type = 'index' AND name LIKE 'vendora\\_%' ESCAPE '\\' "
                                                                     "AND name NOT LIKE 'vendora\\_item\\_folds%' ESCAPE '\\'"));
    }
};

} // namespace

TEST_F(POSQueryIndexesTest, OursAreMadeAgainAtEveryOpenBesideAnUnchangedFileFormat)
{
    EXPECT_EQ(ours(), POSQueryIndexes::statements().size());
    // With one index dropped, the count after the next open is right only if opening creates what
    // is missing.
    exec(QStringLiteral("DROP INDEX `vendora_POSItemBarcodeEntity_barcode_itemCode`"));
    const QString path = m_database->path();
    // The fixture lets go of its database before the file is opened again.
    m_database.reset();
    m_database = await(POSDatabase::open(path));

    EXPECT_EQ(ours(), POSQueryIndexes::statements().size());
    // The format's own tables and indexes, 48 and 25, are the numbers listed in full by the schema
    // test. Extra indexes must change neither these nor the file's version.
    EXPECT_EQ(count(QStringLiteral("sqlite_master"),
                    QStringLiteral("type = 'table' AND name NOT LIKE 'sqlite_%' AND name NOT LIKE 'vendora_%'")),
              48);
    EXPECT_EQ(count(QStringLiteral("sqlite_master"),
                    QStringLiteral("type = 'index' AND name NOT LIKE 'sqlite_%' AND name NOT LIKE 'vendora_%'")),
              25);
    EXPECT_EQ(await(m_database->run([](SqlConnection &connection) { return connection.userVersion(); })), 15);
}

// Each read of the till's everyday work finds its rows through an index: no step scans a table or
// builds a throwaway index, whatever the catalogue's or the sales' size.
TEST_F(POSQueryIndexesTest, TheStoresReadsFindTheirRowsThroughAnIndex)
{
    // Nothing ties these texts to the queries the store runs, so a query changed there has to be
    // changed here to stay covered.
    const QStringList reads{
        "SELECT e.* FROM POSItemEntity AS e JOIN POSItemBarcodeEntity AS b ON e.itemCode = b.itemCode "
        "WHERE b.barcode = ?1 LIMIT 1",
        "SELECT * FROM ItemTaxEntity WHERE itemCode IN (?1,?2)",
        "SELECT * FROM POSItemBarcodeEntity WHERE itemCode IN (?1,?2)",
        "SELECT * FROM POSItemUnitOfMeasurementEntity WHERE itemCode IN (?1,?2)",
        "SELECT * FROM POSItemUnitOfMeasurementEntity WHERE unitOfMeasurement = ?1 AND itemCode = ?2",
        "SELECT * FROM POSItemBatchEntity WHERE batchId = ?1",
        "SELECT * FROM POSItemBatchEntity WHERE itemCode = ?1 AND batchId LIKE '%' || ?2 || '%'",
        "SELECT * FROM POSItemSerialEntity WHERE serialNumber = ?1",
        "SELECT * FROM POSItemSerialEntity WHERE itemCode = ?1 AND status == 'Active'",
        "SELECT * FROM POSItemPriceEntity WHERE itemCode = ?1 AND batchId = ?2 LIMIT 1",
        "SELECT * FROM POSItemPriceEntity WHERE id IN (SELECT value FROM json_each(?1))",
        "SELECT * FROM POSItemView WHERE id IN (?1,?2) GROUP BY id ORDER BY id",
        "SELECT * FROM POSTransactionEntity WHERE isSynced = 0 AND forceOnline = 0 AND hasFailed = 0 LIMIT ?1",
        "SELECT * FROM POSTransactionEntity WHERE isSynced = 0 AND forceOnline = 0 AND hasFailed = 1 LIMIT ?1",
        "SELECT COUNT(*) AS count FROM POSTransactionEntity WHERE isSynced = 0 AND forceOnline = 0",
        "UPDATE POSTransactionEntity SET isSynced = 1, hasFailed = 0, lastSync = ?1 WHERE transactionId = ?2",
        "SELECT * FROM POSTransactionEntity WHERE isSynced = 1 AND shiftId = ?1",
        "SELECT * FROM POSTransactionItemEntity WHERE dbTransactionId = ?1",
        "SELECT * FROM POSPaymentEntity WHERE dbTransactionId = ?1",
        "SELECT * FROM POSPaymentEntryEntity WHERE shiftId = ?1",
        "SELECT * FROM CustomerAddressEntity WHERE customerId IN (?1,?2)",
        "SELECT * FROM POSCustomerEntity WHERE primaryPhone = ?1",
        "SELECT * FROM POSCustomerPhoneEntity WHERE phone IN (SELECT value FROM json_each(?1))",
    };
    for (const QString &sql : reads) {
        SCOPED_TRACE(sql.toStdString());
        for (const QString &step : plan(sql)) {
            // Scans of virtual tables are let through: json_each is one, and walking the list
            // passed to it is the only way to read it.
            EXPECT_FALSE(step.startsWith(QLatin1String("SCAN")) && !step.contains(QLatin1String("VIRTUAL TABLE")))
                << step.toStdString();
            // SQLite marks an index it would build for a single run of a query as AUTOMATIC.
            EXPECT_FALSE(step.contains(QLatin1String("AUTOMATIC"))) << step.toStdString();
        }
    }
}
