#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/pos_item_serial_entity.h"
#include "pos_v3/models/pos_serial.h"

// Serial numbers of items: lookups and upserts by serial number.
class POSItemSerialDAO : public POSKeyedUpsertDAO<POSItemSerialEntity, POSItemSerialDAO, StoredDuplicates::Fail>
{
public:
    using POSKeyedUpsertDAO::POSKeyedUpsertDAO;

    static QString lookupColumn() { return QStringLiteral("serialNumber"); }
    static QString lookupValue(const POSItemSerialEntity &row) { return row.serialNumber; }
    static QString keyOf(const POSItemSerialEntity &row) { return row.serialNumber; }

    // More than one row with that serial number fails the call.
    QCoro::Task<std::optional<POSItemSerialEntity>> getBySerialNumber(QString serialNumber);

    // The item's serial with that number while it serves the use.
    QCoro::Task<std::optional<POSItemSerialEntity>> getSerialWithItemCode(QString itemCode, QString serialNumber, SerialUse use);
    // The item's serial with that number, whatever its status.
    QCoro::Task<std::optional<POSItemSerialEntity>> getAnySerialWithItemCode(QString itemCode, QString serialNumber);

    // The item's serials for the use whose number contains the serial text (LIKE: "%" and "_" are
    // wildcards, ASCII letters match in either case).
    QCoro::Task<std::vector<POSItemSerialEntity>> getSerialsByItemCode(QString itemCode, QString serialText, SerialUse use);
    // The same, only those whose batch number also contains the batch text.
    QCoro::Task<std::vector<POSItemSerialEntity>> getSerialByBatchCode(QString itemCode, QString serialText,
                                                                       QString batchText, SerialUse use);
};
