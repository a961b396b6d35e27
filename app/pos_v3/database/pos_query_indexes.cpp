#include "pos_query_indexes.h"

#include "sql_connection.h"

namespace {

struct QueryIndex
{
    const char *table;
    const char *columns;
    // A partial index keeps only the rows a read looks for.
    const char *where = nullptr;
};

// What each one serves: the barcode scan, the item search's joins and child reads, the upserts of the
// master-data download (looked up by these keys), the sync queue and the reads of stored sales.
constexpr QueryIndex indexes[] = {
    // The search's pass over a child table reads these alone, not the table.
    {"POSItemBarcodeEntity", "barcode, itemCode"},
    {"POSItemBarcodeEntity", "itemCode"},
    {"POSItemBatchEntity", "itemCode"},
    {"POSItemBatchEntity", "batchId, itemCode, expiryDate"},
    {"POSItemSerialEntity", "itemCode"},
    {"POSItemSerialEntity", "serialNumber, itemCode, status"},
    {"POSItemPriceEntity", "itemCode, batchId"},
    {"POSItemPriceEntity", "id"},
    {"POSItemUnitOfMeasurementEntity", "itemCode"},
    // An ingredient filter reads the items of the ingredients that fit it.
    {"POSDrugItemActiveIngredientEntity", "drugActiveIngredient, itemCode"},
    {"ItemTaxEntity", "itemCode"},
    {"POSTransactionEntity", "forceOnline, hasFailed", "isSynced = 0"},
    {"POSTransactionEntity", "transactionId"},
    {"POSTransactionEntity", "shiftId"},
    {"POSTransactionItemEntity", "dbTransactionId"},
    {"POSPaymentEntity", "dbTransactionId"},
    {"POSPaymentEntryEntity", "shiftId"},
    {"POSCustomerEntity", "primaryPhone"},
    {"POSCustomerPhoneEntity", "phone"},
    {"POSCustomerEmailEntity", "email"},
    {"CustomerAddressEntity", "customerId"},
};

QString statement(const QueryIndex &index)
{
    const QString columns = QString::fromLatin1(index.columns);
    QString name = POSQueryIndexes::namePrefix + QLatin1String(index.table) + QLatin1Char('_')
                   + QString(columns).remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('_'));
    if (index.where)
        name += QStringLiteral("_partial");
    QString sql =
        QStringLiteral("CREATE INDEX IF NOT EXISTS `%1` ON `%2` (%3)").arg(name, QLatin1String(index.table), columns);
    if (index.where)
        sql += QStringLiteral(" WHERE ") + QLatin1String(index.where);
    return sql;
}

} // namespace

QStringList POSQueryIndexes::statements()
{
    QStringList all;
    for (const QueryIndex &index : indexes)
        all << statement(index);
    return all;
}

void POSQueryIndexes::ensureQueryIndexes(SqlConnection &connection)
{
    connection.transaction([](SqlConnection &inTransaction) {
        for (const QString &sql : statements())
            inTransaction.execute(sql);
    });
}
