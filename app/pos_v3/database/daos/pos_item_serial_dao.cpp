#include "pos_item_serial_dao.h"

QCoro::Task<std::optional<POSItemSerialEntity>> POSItemSerialDAO::getBySerialNumber(QString serialNumber)
{
    return queryOne<POSItemSerialEntity>(QStringLiteral("SELECT * FROM POSItemSerialEntity WHERE serialNumber = ?1"),
                                         {serialNumber});
}

QCoro::Task<std::optional<POSItemSerialEntity>> POSItemSerialDAO::getSerialWithItemCode(QString itemCode,
                                                                                        QString serialNumber)
{
    return queryOne<POSItemSerialEntity>(
        QStringLiteral("SELECT * FROM POSItemSerialEntity WHERE itemCode = ?1 AND serialNumber = ?2 "
                       "AND status == 'Active'"),
        {itemCode, serialNumber});
}

QCoro::Task<std::vector<POSItemSerialEntity>> POSItemSerialDAO::getSerialsByItemCode(QString itemCode,
                                                                                    QString serialText)
{
    return query<POSItemSerialEntity>(
        QStringLiteral("SELECT * FROM POSItemSerialEntity WHERE itemCode = ?1 AND serialNumber LIKE '%' || ?2 || '%' "
                       "AND status == 'Active'"),
        {itemCode, serialText});
}

QCoro::Task<std::vector<POSItemSerialEntity>> POSItemSerialDAO::getSerialByBatchCode(QString itemCode,
                                                                                    QString serialText,
                                                                                    QString batchText)
{
    return query<POSItemSerialEntity>(
        QStringLiteral("SELECT * FROM POSItemSerialEntity WHERE itemCode = ?1 AND serialNumber LIKE '%' || ?2 || '%' "
                       "AND batchNumber LIKE '%' || ?3 || '%' AND status == 'Active'"),
        {itemCode, serialText, batchText});
}
