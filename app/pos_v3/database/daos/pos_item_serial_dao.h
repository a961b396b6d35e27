#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/pos_item_serial_entity.h"

// Serial numbers of items: lookups and upserts by serial number.
class POSItemSerialDAO : public POSEntityDAO<POSItemSerialEntity>
{
public:
    using POSEntityDAO::POSEntityDAO;

    // More than one row with that serial number fails the call.
    static std::optional<POSItemSerialEntity> getBySerialNumber(SqlConnection &connection, const QString &serialNumber);
    QCoro::Task<std::optional<POSItemSerialEntity>> getBySerialNumber(QString serialNumber);

    // The item's serial with that number while it is still "Active".
    QCoro::Task<std::optional<POSItemSerialEntity>> getSerialWithItemCode(QString itemCode, QString serialNumber);

    // Upserts by serialNumber; the entity takes over the stored row's dbId.
    static void insertOrUpdate(SqlConnection &connection, POSItemSerialEntity &entity);
    QCoro::Task<> insertOrUpdate(POSItemSerialEntity entity);

    // Upserts the list in order, all in one transaction: one failing row keeps none of them.
    static void saveEntities(SqlConnection &connection, std::vector<POSItemSerialEntity> &entities);
    QCoro::Task<> saveEntities(std::vector<POSItemSerialEntity> entities);
};
