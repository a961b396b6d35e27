/*
 * Reads the lines of unsent transactions and corrects rows in memory before they are stored. Each
 * keepIn reads the lines afresh through unsentLines; items and batches get the summed change from
 * changesBy, while a serial takes the status its last line gives it. The rows are changed in
 * place, so they must carry the service's figures: a second pass over the same rows would count
 * the same sales twice.
 */
#include "pos_v3/database/pos_unsent_stock.h"

#include "pos_v3/database/sql_connection.h"

#include <QHash>

namespace POSUnsentStock {

namespace {

// One line of a sale or return not yet sent, in its item's own unit.
struct UnsentLine
{
    QString itemCode;
    std::optional<QString> batchNumber;
    std::optional<QString> serialNumber;
    double quantity = 0;
    QString transactionType;

    static constexpr const char *tableName = "POSTransactionItemEntity";
    static auto columns()
    {
        return std::make_tuple(column("itemCode", &UnsentLine::itemCode), column("batchNumber", &UnsentLine::batchNumber),
                               column("serialNumber", &UnsentLine::serialNumber), column("quantity", &UnsentLine::quantity),
                               column("transactionType", &UnsentLine::transactionType));
    }

    // Any other type counts as a sale, so its quantity is taken off.
    [[nodiscard]] bool isReturn() const { return transactionType == QLatin1String("Returns"); }
    // Below 0 for a sale.
    [[nodiscard]] double change() const { return isReturn() ? quantity : -quantity; }
};

// In the order they were made, so the last one of a serial says where it is. A record the service
// refused is no sale, even while it is being taken back.
std::vector<UnsentLine> unsentLines(SqlConnection &connection)
{
    // A failed record is left out only when forceOnline is set as well. IS NOT 1 also holds for a
    // null hasFailed, which <> 1 would drop.
    return connection.query<UnsentLine>(QStringLiteral(
        "SELECT i.id AS itemCode, i.batchNumber AS batchNumber, i.serialNumber AS serialNumber, i.quantity AS quantity, "
        "t.transactionType AS transactionType FROM POSTransactionItemEntity i "
        "JOIN POSTransactionEntity t ON t.dbTransactionId = i.dbTransactionId "
        "WHERE t.isSynced = 0 AND (t.forceOnline = 0 OR t.hasFailed IS NOT 1) ORDER BY t.dbTransactionId, i.dbItemId"));
}

template<typename Key>
QHash<QString, double> changesBy(const std::vector<UnsentLine> &lines, Key key)
{
    // A sale of 3 and a return of 1 under one key add up to -2.
    QHash<QString, double> changes;
    for (const UnsentLine &line : lines) {
        const std::optional<QString> of = key(line);
        // Lines without a batch number must not gather under an empty key.
        if (of && !of->isEmpty())
            changes[*of] += line.change();
    }
    return changes;
}

} // namespace

void keepIn(SqlConnection &connection, std::vector<POSItemEntity> &items)
{
    const QHash<QString, double> changes = changesBy(unsentLines(connection), [](const UnsentLine &line) { return std::optional(line.itemCode); });
    // A code without unsent lines yields 0 and leaves the quantity as sent.
    for (POSItemEntity &item : items)
        item.quantity += changes.value(item.itemCode);
}

void keepIn(SqlConnection &connection, std::vector<POSItemBatchEntity> &batches)
{
    const QHash<QString, double> changes = changesBy(unsentLines(connection), [](const UnsentLine &line) { return line.batchNumber; });
    for (POSItemBatchEntity &batch : batches)
        batch.batchQty += changes.value(batch.batchId);
}

void keepIn(SqlConnection &connection, std::vector<POSItemSerialEntity> &serials)
{
    // A later line overwrites an earlier one, so a serial sold and then returned ends as Active.
    QHash<QString, QString> statuses;
    for (const UnsentLine &line : unsentLines(connection)) {
        if (line.serialNumber && !line.serialNumber->isEmpty())
            statuses[line.itemCode + QLatin1Char('/') + *line.serialNumber] = line.isReturn() ? QStringLiteral("Active") : QStringLiteral("Delivered");
    }
    // The current status is the default, so serials without an unsent line keep it.
    for (POSItemSerialEntity &serial : serials)
        serial.status = statuses.value(serial.itemCode + QLatin1Char('/') + serial.serialNumber, serial.status);
}

} // namespace POSUnsentStock
