/*
 * Checks that opening a file left by an older version brings it to schema version 15 without
 * losing the till's data. Each test writes an old file with plain SQL, from oldSchema and tillRows
 * plus a user_version, and then opens it through POSDatabaseController, which does the upgrade.
 * The result is compared with a freshly created file, with the rows noted before the opening, and
 * with the upgrade report and its backup copy. The old file has to be complete, and its rows
 * noted, before the controller opens it, because that opening changes it.
 */
#include "app_localizations.h"
#include "pos_v3/database/entities/pos_transaction_entity.h"
#include "pos_v3/database/pos_database_controller.h"
#include "sqlite_file.h"
#include "support/await.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using SqliteFile::Row;
using SqliteFile::rows;

// The schema each older version gave a new file, as far as this test needs it: the till's tables
// with the columns they had then, and master-data tables in their old shapes.
QString oldSchema(int version)
{
    // Statements are collected in one list, and each version test adds what appeared from that
    // version on. Version 5, for example, has transactionType, returnedInvoiceId, payment entries
    // and taxes, but still calls its sale lines POSItemEntity.
    QStringList sql;
    sql << "CREATE TABLE POSShiftEntity (dbShiftId INTEGER PRIMARY KEY AUTOINCREMENT, shiftId TEXT NOT NULL, userId TEXT NOT NULL, profileId TEXT NOT NULL, currency TEXT NOT NULL, timestamp TEXT NOT NULL, isClosed INTEGER NOT NULL)"
        << "CREATE TABLE POSShiftAmountEntity (dbAmountId INTEGER PRIMARY KEY AUTOINCREMENT, dbShiftId INTEGER NOT NULL, paymentMethod TEXT NOT NULL, amount REAL NOT NULL, FOREIGN KEY(dbShiftId) REFERENCES POSShiftEntity(dbShiftId))";
    // The statement is left open here so that later versions can append their columns; the closing
    // bracket follows after the last of them.
    QString sale = "CREATE TABLE POSTransactionEntity (dbTransactionId INTEGER PRIMARY KEY AUTOINCREMENT, transactionId TEXT, shiftId TEXT NOT NULL, userId TEXT NOT NULL, deviceId TEXT NOT NULL, customerId TEXT NOT NULL, grandTotal REAL NOT NULL, changeAmount REAL NOT NULL, currency TEXT NOT NULL, timestamp TEXT NOT NULL, forceOnline INTEGER NOT NULL, isSynced INTEGER, hasFailed INTEGER, lastSync TEXT, deviceName TEXT";
    if (version >= 2)
        sale += ", transactionType TEXT NOT NULL DEFAULT 'Sales'";
    if (version >= 3)
        sale += ", returnedInvoiceId TEXT";
    if (version >= 6)
        sale += ", bypassGrandTotalDiscountValidations INTEGER, grandTotalDiscountValue REAL NOT NULL DEFAULT 0, grandTotalDiscountPercentage REAL NOT NULL DEFAULT 0, notes TEXT, needsReview INTEGER";
    sql << sale + ")";
    // Sale lines go by another name before version 6. The tax table further down refers to the
    // same variable, so its foreign key points to the table that exists in that version.
    const QString lines = version < 6 ? "POSItemEntity" : "POSTransactionItemEntity";
    sql << "CREATE TABLE " + lines + " (dbItemId INTEGER PRIMARY KEY AUTOINCREMENT, dbTransactionId INTEGER NOT NULL, lineNumber INTEGER NOT NULL, id TEXT NOT NULL, title TEXT NOT NULL, quantity REAL NOT NULL, untaxedPrice REAL NOT NULL, priceListRate REAL NOT NULL, discountValue REAL NOT NULL, taxPercent REAL NOT NULL"
               + QString(version >= 6 ? ", serialNumber TEXT, batchNumber TEXT" : "")
               + ", FOREIGN KEY(dbTransactionId) REFERENCES POSTransactionEntity(dbTransactionId))"
        << "CREATE TABLE POSPaymentEntity (dbPaymentId INTEGER PRIMARY KEY AUTOINCREMENT, dbTransactionId INTEGER NOT NULL, paymentMethod TEXT NOT NULL, paidAmount REAL NOT NULL, FOREIGN KEY(dbTransactionId) REFERENCES POSTransactionEntity(dbTransactionId))"
        << "CREATE TABLE POSTranslationEntity (languageKey TEXT NOT NULL, translationKey TEXT NOT NULL, translationValue TEXT NOT NULL, PRIMARY KEY(languageKey, translationKey))";
    if (version >= 4)
        sql << "CREATE TABLE POSPaymentEntryEntity (dbPaymentEntryId INTEGER PRIMARY KEY AUTOINCREMENT, shiftId TEXT NOT NULL, userId TEXT NOT NULL, customerId TEXT NOT NULL, currency TEXT NOT NULL, mode TEXT NOT NULL, modeOfPayment TEXT NOT NULL, amount REAL NOT NULL, timestamp TEXT NOT NULL)";
    if (version >= 5)
        sql << "CREATE TABLE POSTaxEntity (dbTaxId INTEGER PRIMARY KEY AUTOINCREMENT, dbItemId INTEGER NOT NULL, id TEXT NOT NULL, title TEXT NOT NULL, taxPercent REAL NOT NULL, taxIncluded INTEGER NOT NULL, FOREIGN KEY(dbItemId) REFERENCES " + lines + "(dbItemId))";
    if (version >= 6) {
        // An index name is unique within a whole SQLite database, so this one, sitting on
        // POSListItemEntity, would collide with an index of the same name on another table. The
        // index and the view also show up in the schema comparison if the upgrade leaves them
        // behind in this form.
        sql << "CREATE TABLE POSListItemEntity (itemGroupId TEXT NOT NULL, id TEXT NOT NULL, title TEXT NOT NULL, dbId INTEGER PRIMARY KEY AUTOINCREMENT, lastUpdateLocal TEXT, lastUpdateServer TEXT)"
            << "CREATE UNIQUE INDEX index_POSCountryEntity_id ON POSListItemEntity (id)"
            << "CREATE VIEW POSItemView AS SELECT id, title FROM POSListItemEntity"
            << "INSERT INTO POSListItemEntity (itemGroupId, id, title) VALUES ('Drugs', 'ITEM-1', 'Aspirin')";
        // Up to version 13 a phone has id and title columns; version 14 has a single phone column.
        // Both shapes get a row, so that the later check for an empty table means something.
        sql << (version < 14 ? "CREATE TABLE POSCustomerPhoneEntity (customerId TEXT NOT NULL, id TEXT NOT NULL, title TEXT NOT NULL, dbId INTEGER PRIMARY KEY AUTOINCREMENT, lastUpdateLocal TEXT, lastUpdateServer TEXT)"
                             : "CREATE TABLE POSCustomerPhoneEntity (customerId TEXT NOT NULL, phone TEXT NOT NULL, dbId INTEGER PRIMARY KEY AUTOINCREMENT, lastUpdateLocal TEXT, lastUpdateServer TEXT)")
            << (version < 14 ? "INSERT INTO POSCustomerPhoneEntity (customerId, title, id) VALUES ('CUST-1', '0100', 'P1')"
                             : "INSERT INTO POSCustomerPhoneEntity (customerId, phone) VALUES ('CUST-1', '0100')");
    }
    // The %1 is filled with the extra column from version 13 on and with nothing before that.
    if (version >= 8)
        sql << QString("CREATE TABLE PosMasterDataLoadStateEntity (posProfileId TEXT NOT NULL, nextItemPageId TEXT, nextCustomerPageId TEXT%1, PRIMARY KEY(posProfileId))").arg(version >= 13 ? ", nextItemPriceId TEXT" : "")
            << "INSERT INTO PosMasterDataLoadStateEntity (posProfileId, nextItemPageId) VALUES ('PROFILE-1', 'page-7')";
    if (version >= 11 && version < 14)
        sql << "CREATE INDEX index_POSCustomerPhoneEntity_customerId ON POSCustomerPhoneEntity (customerId)";
    if (version == 14)
        sql << "CREATE TABLE POSItemBatchEntity (batchId TEXT NOT NULL, itemCode TEXT NOT NULL, productionDate TEXT, expiryDate TEXT, dbId INTEGER PRIMARY KEY AUTOINCREMENT, lastUpdateLocal TEXT, lastUpdateServer TEXT)"
            << "INSERT INTO POSItemBatchEntity (batchId, itemCode) VALUES ('B1', 'ITEM-1')";
    // The closing semicolon lets a caller append further statements directly, as both tests do.
    return sql.join(";\n") + ";";
}

// The till's rows, written with only the columns every version has.
QString tillRows(int version)
{
    // Sales and their lines name their columns, since those tables grew over the versions. The
    // other tables have the same columns wherever they exist, so plain VALUES will do. The figures
    // agree: sale 1 is paid with 15 + 6 = 21, less 0.75 change, which is its total of 20.25. Sale
    // 1 is marked synced and sale 2 failed, and the first test relies on the latter.
    QStringList sql;
    sql << "INSERT INTO POSShiftEntity VALUES (1, 'SHIFT-1', 'cashier', 'PROFILE-1', 'EGP', '2024-05-01T08:00:00.000Z', 0)"
        << "INSERT INTO POSShiftAmountEntity VALUES (1, 1, 'Cash', 150.5)"
        << "INSERT INTO POSTranslationEntity VALUES ('en', 'CUST-1', 'Walk-in'), ('ar', 'CUST-1', 'عميل')"
        << "INSERT INTO POSTransactionEntity (dbTransactionId, transactionId, shiftId, userId, deviceId, customerId, grandTotal, changeAmount, currency, timestamp, forceOnline, isSynced, hasFailed, lastSync, deviceName) VALUES "
           "(1, 'POS-Till 1-20240501-102030-1', 'SHIFT-1', 'cashier', 'dev-1', 'CUST-1', 20.25, 0.75, 'EGP', '2024-05-01T10:20:30.123Z', 0, 1, 0, '2024-05-01T10:21:00.000Z', 'Till 1'),"
           "(2, 'POS-Till 1-20240501-110000-2', 'SHIFT-1', 'cashier', 'dev-1', 'CUST-1', 7, 0, 'EGP', '2024-05-01T11:00:00.000Z', 0, 0, 1, NULL, 'Till 1')"
        << QString("INSERT INTO %1 (dbItemId, dbTransactionId, lineNumber, id, title, quantity, untaxedPrice, priceListRate, discountValue, taxPercent) VALUES "
                   "(1, 1, 1, 'ITEM-1', 'Aspirin', 2, 9, 10, 0.5, 14), (2, 1, 2, 'ITEM-2', 'Gauze', 1, 1, 1, 0, 0), (3, 2, 1, 'ITEM-1', 'Aspirin', 1, 7, 7, 0, 0)")
               .arg(version < 6 ? "POSItemEntity" : "POSTransactionItemEntity")
        << "INSERT INTO POSPaymentEntity VALUES (1, 1, 'Cash', 15), (2, 1, 'Card', 6), (3, 2, 'Cash', 7)";
    // The table does not exist before version 4, so there is nothing to insert into.
    if (version >= 4)
        sql << "INSERT INTO POSPaymentEntryEntity VALUES (1, 'SHIFT-1', 'cashier', 'CUST-1', 'EGP', 'Receive', 'Cash', 30, '2024-05-01T12:00:00.000Z')";
    // A row deleted long ago: its key must not be handed out again.
    sql << "UPDATE sqlite_sequence SET seq = 40 WHERE name = 'POSTransactionEntity'";
    return sql.join(";\n") + ";";
}

// Tables whose rows must survive the upgrade, under the names they have in version 15. A table
// with data that cannot be loaded again belongs in this list.
const QStringList kTillTables = {"POSShiftEntity", "POSShiftAmountEntity", "POSTransactionEntity",
                                 "POSTransactionItemEntity", "POSPaymentEntity", "POSTranslationEntity",
                                 "POSPaymentEntryEntity"};

// Takes the new table name and turns it into the old one for versions before 6, so rows from
// before and after can be kept under one key. Sorting by the first two columns gives a fixed
// order: the first is the integer key, except for translations, where the two together form the
// key.
QString tillQuery(const QString &table, int version)
{
    const QString source = table == "POSTransactionItemEntity" && version < 6 ? "POSItemEntity" : table;
    return QString("SELECT * FROM %1 ORDER BY 1, 2").arg(source);
}

// Reads tables, indexes and views with their SQL text, so an upgraded table must match a new one
// down to its wording. SQLite's internal objects and those with the vendora_ prefix are left out.
const QString kSchemaQuery =
    "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' AND name NOT LIKE 'vendora_%' "
    "ORDER BY type, name";

class POSDatabaseMigrationTest : public ::testing::TestWithParam<int>
{
protected:
    // Has to give the name the controller makes from the code. The controller lower-cases codes,
    // so the codes used here are lower case already.
    QString path(const QString &code) const { return m_dir.filePath("POS-" + code + ".db"); }

    QTemporaryDir m_dir;
};

TEST_P(POSDatabaseMigrationTest, OlderFileReachesTheNewSchemaAndKeepsTheTillRows)
{
    const int version = GetParam();
    // A new file made by the same controller serves as the reference, so the expected schema need
    // not be written out here.
    await(POSDatabaseController("fresh", m_dir.path()).database());
    const auto newSchema = rows(path("fresh"), kSchemaQuery);

    const QString file = path("old");
    // The user_version is what marks the file as an old one; the tables alone do not state their
    // version.
    SqliteFile::run(file, oldSchema(version) + tillRows(version) + QString("PRAGMA user_version = %1;").arg(version));
    std::map<QString, std::vector<Row>> before;
    // Rows are read while the file is still old. For versions before 4 the payment entry table is
    // missing, and the comparison then expects no rows after the upgrade.
    for (const QString &table : kTillTables)
        before[table] = rows(file, tillQuery(table, version));

    auto database = await(POSDatabaseController("old", m_dir.path()).database());
    ASSERT_TRUE(database);
    ASSERT_TRUE(database->upgradeReport().has_value());
    EXPECT_EQ(database->upgradeReport()->lostRows(), 0);
    // The backup still bears the old version number, so it was not itself upgraded.
    EXPECT_EQ(SqliteFile::value(database->upgradeReport()->backupPath, "PRAGMA user_version"), QString::number(version));

    // Guards the comparison below, which would also pass if both files came out empty. The number
    // has to change whenever the schema gains or loses a table, index or view.
    ASSERT_EQ(newSchema.size(), 74u);
    EXPECT_EQ(rows(file, kSchemaQuery), newSchema);
    EXPECT_EQ(rows(file, "PRAGMA user_version").front().first(), "15");
    EXPECT_TRUE(rows(file, "PRAGMA foreign_key_check").empty());
    for (const QString &table : kTillTables) {
        SCOPED_TRACE(table.toStdString());
        const auto after = rows(file, tillQuery(table, 15));
        // The sizes must agree before the loop uses one index for both lists.
        ASSERT_EQ(after.size(), before[table].size());
        // Cells are compared by column name, going through the columns the old row had. Columns
        // added by the upgrade are therefore ignored here, and a changed column order does no
        // harm.
        for (std::size_t i = 0; i < after.size(); ++i) {
            for (auto cell = before[table][i].cbegin(); cell != before[table][i].cend(); ++cell)
                EXPECT_EQ(after[i].value(cell.key()), cell.value()) << cell.key().toStdString();
        }
    }
    // tillRows sets neither of these two columns, so their values come from the defaults, either
    // in the old file or during the upgrade.
    const auto sales = rows(file, tillQuery("POSTransactionEntity", 15));
    EXPECT_EQ(sales.front().value("transactionType"), "Sales");
    EXPECT_EQ(sales.front().value("grandTotalDiscountValue"), "0.0");
    // The highest sale key in use is 2, yet the next one must be 41. Copying the rows into a new
    // table would by itself leave the counter at 2, so the old value has to be carried over.
    EXPECT_EQ(rows(file, "SELECT seq FROM sqlite_sequence WHERE name = 'POSTransactionEntity'").front().first(), "40");
    // Unlike the till's rows, these tables are expected to be empty after the upgrade, even where
    // the old file had a row in them.
    for (const char *masterData : {"POSCustomerPhoneEntity", "PosMasterDataLoadStateEntity", "POSItemBatchEntity"})
        EXPECT_EQ(rows(file, QString("SELECT count(*) FROM %1").arg(masterData)).front().first(), "0");

    // The store reads the kept sales through its entities.
    const auto stored = await(database->run([](SqlConnection &connection) {
        return connection.query<POSTransactionEntity>("SELECT * FROM POSTransactionEntity ORDER BY dbTransactionId");
    }));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].hasFailed, true);
    EXPECT_EQ(stored[0].transactionId, QString("POS-Till 1-20240501-102030-1"));
}

// Range leaves out its end, so this runs versions 1 to 14. With a new schema version, the end of
// the range, the 15s above and oldSchema have to move along together.
INSTANTIATE_TEST_SUITE_P(EveryOlderVersion, POSDatabaseMigrationTest, ::testing::Range(1, 15));

// Rows the new schema refuses never lock the till out: they stay in the copy of the old file.
TEST(POSDatabaseMigration, RowsThatCannotBeKeptStayInTheBackupAndTheFileOpens)
{
    AppLocalizations::instance().loadTranslations();
    AppLocalizations::instance().setCurrentLanguage("en");
    // The handler writes into this local list, so it is removed again right after the opening,
    // before the list goes out of scope.
    QStringList notices;
    POSDatabaseController::setUpgradeNoticeHandler([&notices](const QString &message) { notices << message; });
    QTemporaryDir dir;
    const QString file = dir.filePath("POS-broken.db");
    // That version let a sale go without a customer; version 15 requires one.
    const QString schema = oldSchema(10).replace("customerId TEXT NOT NULL, grandTotal", "customerId TEXT, grandTotal");
    SqliteFile::run(file, schema + tillRows(10)
                              + "INSERT INTO POSTransactionEntity (dbTransactionId, shiftId, userId, deviceId, customerId, grandTotal, changeAmount, currency, timestamp, forceOnline) "
                                "VALUES (3, 'SHIFT-1', 'cashier', 'dev-1', NULL, 5, 0, 'EGP', '2024-05-01T12:00:00.000Z', 0);"
                                "INSERT INTO POSTransactionItemEntity (dbItemId, dbTransactionId, lineNumber, id, title, quantity, untaxedPrice, priceListRate, discountValue, taxPercent) "
                                "VALUES (4, 3, 1, 'ITEM-1', 'Aspirin', 1, 5, 5, 0, 0);"
                                "INSERT INTO POSPaymentEntity VALUES (4, 3, 'Cash', 5), (9, 99, 'Cash', 1);"
                                "PRAGMA user_version = 10;");

    auto database = await(POSDatabaseController("broken", dir.path()).database());
    POSDatabaseController::setUpgradeNoticeHandler({});

    ASSERT_TRUE(database->upgradeReport().has_value());
    const POSUpgradeReport &report = *database->upgradeReport();
    // One sale, one line and two payments: payment 4 lost its sale in the upgrade, and payment 9
    // never had one.
    EXPECT_EQ(report.losses, (POSUpgradeLosses{{"POSTransactionEntity", 1}, {"POSTransactionItemEntity", 1}, {"POSPaymentEntity", 2}}));
    EXPECT_EQ(SqliteFile::value(file, "SELECT group_concat(dbTransactionId) FROM POSTransactionEntity"), "1,2");
    EXPECT_EQ(SqliteFile::value(file, "SELECT group_concat(dbPaymentId) FROM POSPaymentEntity"), "1,2,3");
    // The copy holds the old file whole, the rows left out included.
    EXPECT_TRUE(report.backupPath.startsWith(dir.filePath("POS-broken-v10-backup-")));
    EXPECT_EQ(SqliteFile::value(report.backupPath, "PRAGMA user_version"), "10");
    EXPECT_EQ(SqliteFile::value(report.backupPath, "SELECT group_concat(dbPaymentId) FROM POSPaymentEntity"), "1,2,3,4,9");
    // A single notice covers the losses of all three tables, and it has to name the backup, where
    // the missing rows can still be found.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.front().contains(report.backupPath));
}

} // namespace
