/*
 * Looks up item serials by exact number or by part of it, optionally narrowed to those that fit a
 * use. The use becomes a fixed SQL condition on the status, appended to the query text, while the
 * caller's values stay bound parameters. Two of the exact lookups ignore the status.
 */
#include "pos_item_serial_dao.h"

namespace {

// Sold serials are every one no longer "Active": delivered here, or marked otherwise by the service.
QString statusClause(SerialUse use)
{
    // Any use other than Sale takes the second condition. A NULL status would satisfy neither.
    return use == SerialUse::Sale ? QStringLiteral("status == 'Active'") : QStringLiteral("status <> 'Active'");
}

} // namespace

QCoro::Task<std::optional<POSItemSerialEntity>> POSItemSerialDAO::getBySerialNumber(QString serialNumber)
{
    return queryOne<POSItemSerialEntity>(QStringLiteral("SELECT * FROM POSItemSerialEntity WHERE serialNumber = ?1"),
                                         {serialNumber});
}

QCoro::Task<std::optional<POSItemSerialEntity>> POSItemSerialDAO::getSerialWithItemCode(QString itemCode, QString serialNumber, SerialUse use)
{
    // The query text must end in "AND " because the status condition is appended directly to it.
    return queryOne<POSItemSerialEntity>(
        QStringLiteral("SELECT * FROM POSItemSerialEntity WHERE itemCode = ?1 AND serialNumber = ?2 AND ") + statusClause(use),
        {itemCode, serialNumber});
}

QCoro::Task<std::optional<POSItemSerialEntity>> POSItemSerialDAO::getAnySerialWithItemCode(QString itemCode, QString serialNumber)
{
    // A sold serial gives nothing from getSerialWithItemCode for Sale but is found here, so a
    // caller can tell sold from unknown.
    return queryOne<POSItemSerialEntity>(QStringLiteral("SELECT * FROM POSItemSerialEntity WHERE itemCode = ?1 AND serialNumber = ?2"),
                                         {itemCode, serialNumber});
}

QCoro::Task<std::vector<POSItemSerialEntity>> POSItemSerialDAO::getSerialsByItemCode(QString itemCode, QString serialText, SerialUse use)
{
    return query<POSItemSerialEntity>(
        QStringLiteral("SELECT * FROM POSItemSerialEntity WHERE itemCode = ?1 AND serialNumber LIKE '%' || ?2 || '%' AND ")
            + statusClause(use),
        {itemCode, serialText});
}

QCoro::Task<std::vector<POSItemSerialEntity>> POSItemSerialDAO::getSerialByBatchCode(QString itemCode, QString serialText,
                                                                                    QString batchText, SerialUse use)
{
    // Where batchNumber is NULL the LIKE is not true, so such a serial is left out even when
    // batchText is empty.
    return query<POSItemSerialEntity>(
        QStringLiteral("SELECT * FROM POSItemSerialEntity WHERE itemCode = ?1 AND serialNumber LIKE '%' || ?2 || '%' "
                       "AND batchNumber LIKE '%' || ?3 || '%' AND ")
            + statusClause(use),
        {itemCode, serialText, batchText});
}
