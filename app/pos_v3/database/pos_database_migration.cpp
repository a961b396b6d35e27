#include "pos_database_migration.h"

#include "pos_database.h"
#include "pos_schema.h"
#include "sql_connection.h"

#include <QHash>

#include <stdexcept>

namespace {

// A table whose rows exist only on this till, with values for columns that older versions lacked.
struct TillTable
{
    QString name;
    QHash<QString, QString> defaultsOfNewColumns;
};

const QList<TillTable> &tillTables()
{
    static const QList<TillTable> tables = {
        {QStringLiteral("POSShiftEntity"), {}},
        {QStringLiteral("POSShiftAmountEntity"), {}},
        {QStringLiteral("POSTransactionEntity"),
         {{QStringLiteral("transactionType"), QStringLiteral("'Sales'")},
          {QStringLiteral("grandTotalDiscountPercentage"), QStringLiteral("0")},
          {QStringLiteral("grandTotalDiscountValue"), QStringLiteral("0")}}},
        {QStringLiteral("POSTransactionItemEntity"), {}},
        {QStringLiteral("POSPaymentEntity"), {}},
        {QStringLiteral("POSTranslationEntity"), {}},
        {QStringLiteral("POSPaymentEntryEntity"), {}},
    };
    return tables;
}

QString oldName(const QString &table)
{
    return table + QStringLiteral("_beforeUpgrade");
}

// Before version 6 the lines of a sale lived in POSItemEntity; from then on that name is the catalogue.
QString sourceName(const QString &table, int fromVersion)
{
    if (table == QStringLiteral("POSTransactionItemEntity") && fromVersion < 6)
        return QStringLiteral("POSItemEntity");
    return table;
}

QStringList namesOf(SqlConnection &connection, const QString &type)
{
    return connection.queryTexts(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = ?1 AND name NOT LIKE 'sqlite_%'"), {type});
}

QStringList columnsOf(SqlConnection &connection, const QString &table)
{
    return connection.queryTexts(QStringLiteral("SELECT name FROM pragma_table_info(?1)"), {table});
}

QString quoted(const QString &identifier)
{
    return QLatin1Char('`') + identifier + QLatin1Char('`');
}

// Copies the kept rows column by column: columns the old table lacks take their default, or NULL.
// A row the new schema refuses (a NULL where a value is now required) is left behind; answers how many.
qint64 copyRows(SqlConnection &connection, const TillTable &table)
{
    const QString source = oldName(table.name);
    const QStringList oldColumns = columnsOf(connection, source);
    QStringList targets;
    QStringList values;
    for (const QString &column : columnsOf(connection, table.name)) {
        if (oldColumns.contains(column)) {
            targets << quoted(column);
            values << quoted(column);
        } else if (table.defaultsOfNewColumns.contains(column)) {
            targets << quoted(column);
            values << table.defaultsOfNewColumns.value(column);
        }
    }
    const int copied = connection.execute(QStringLiteral("INSERT OR IGNORE INTO %1 (%2) SELECT %3 FROM %4")
                                              .arg(quoted(table.name), targets.join(QLatin1Char(',')),
                                                   values.join(QLatin1Char(',')), quoted(source)));
    // Keys handed out once are never handed out again, as before the upgrade.
    connection.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = (SELECT seq FROM sqlite_sequence WHERE name = ?2) "
                                      "WHERE name = ?1 AND seq < (SELECT seq FROM sqlite_sequence WHERE name = ?2)"),
                       {table.name, source});
    return *connection.queryInteger(QStringLiteral("SELECT count(*) FROM %1").arg(quoted(source))) - copied;
}

// Removes kept rows whose parent row was not kept or never existed (a payment of a missing sale);
// answers how many. Only leaf rows refer to others, so this leaves no new orphan behind.
qint64 dropOrphans(SqlConnection &connection, const TillTable &table)
{
    return connection.execute(QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT rowid FROM pragma_foreign_key_check(?1))")
                                  .arg(quoted(table.name)),
                              {table.name});
}

} // namespace

POSUpgradeLosses POSDatabaseMigration::upgrade(SqlConnection &connection, int fromVersion)
{
    if (fromVersion < 1 || fromVersion >= POSDatabase::schemaVersion)
        throw std::runtime_error("There is no migration supplied to update the database to the current version. "
                                 "Aborting the migration.");

    // Views and triggers go first: a rename checks every one of them against the tables.
    for (const QString &view : namesOf(connection, QStringLiteral("view")))
        connection.execute(QStringLiteral("DROP VIEW %1").arg(quoted(view)));
    for (const QString &trigger : namesOf(connection, QStringLiteral("trigger")))
        connection.execute(QStringLiteral("DROP TRIGGER %1").arg(quoted(trigger)));

    const QStringList existing = namesOf(connection, QStringLiteral("table"));
    QList<TillTable> kept;
    for (const TillTable &table : tillTables()) {
        const QString source = sourceName(table.name, fromVersion);
        if (!existing.contains(source))
            continue;
        connection.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(source), quoted(oldName(table.name))));
        kept << table;
    }

    // Everything else is master data in whatever shape that version gave it.
    for (const QString &table : namesOf(connection, QStringLiteral("table"))) {
        if (!table.endsWith(QStringLiteral("_beforeUpgrade")))
            connection.execute(QStringLiteral("DROP TABLE %1").arg(quoted(table)));
    }

    POSSchema::create(connection);
    POSUpgradeLosses losses;
    for (const TillTable &table : kept) {
        if (const qint64 left = copyRows(connection, table))
            losses[table.name] += left;
    }
    for (const TillTable &table : kept) {
        connection.execute(QStringLiteral("DROP TABLE %1").arg(quoted(oldName(table.name))));
        connection.execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?1"), {oldName(table.name)});
    }
    for (const TillTable &table : kept) {
        if (const qint64 orphans = dropOrphans(connection, table))
            losses[table.name] += orphans;
    }
    return losses;
}
