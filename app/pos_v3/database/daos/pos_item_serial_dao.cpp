#include "pos_item_serial_dao.h"

namespace {

const QString selectBySerialNumber = QStringLiteral("SELECT * FROM POSItemSerialEntity WHERE serialNumber = ?1");

} // namespace

std::optional<POSItemSerialEntity> POSItemSerialDAO::getBySerialNumber(SqlConnection &connection,
                                                                       const QString &serialNumber)
{
    return connection.queryOne<POSItemSerialEntity>(selectBySerialNumber, {serialNumber});
}

QCoro::Task<std::optional<POSItemSerialEntity>> POSItemSerialDAO::getBySerialNumber(QString serialNumber)
{
    return database().run(
        [serialNumber](SqlConnection &connection) { return getBySerialNumber(connection, serialNumber); });
}

QCoro::Task<std::optional<POSItemSerialEntity>> POSItemSerialDAO::getSerialWithItemCode(QString itemCode,
                                                                                        QString serialNumber)
{
    return queryOne<POSItemSerialEntity>(
        QStringLiteral("SELECT * FROM POSItemSerialEntity WHERE itemCode = ?1 AND serialNumber = ?2 "
                       "AND status == 'Active'"),
        {itemCode, serialNumber});
}

void POSItemSerialDAO::insertOrUpdate(SqlConnection &connection, POSItemSerialEntity &entity)
{
    upsertBy(connection, entity, selectBySerialNumber, entity.serialNumber);
}

QCoro::Task<> POSItemSerialDAO::insertOrUpdate(POSItemSerialEntity entity)
{
    return database().run(
        [entity = std::move(entity)](SqlConnection &connection) mutable { insertOrUpdate(connection, entity); });
}

void POSItemSerialDAO::saveEntities(SqlConnection &connection, std::vector<POSItemSerialEntity> &entities)
{
    connection.transaction([&entities](SqlConnection &inTransaction) {
        for (POSItemSerialEntity &entity : entities)
            insertOrUpdate(inTransaction, entity);
    });
}

QCoro::Task<> POSItemSerialDAO::saveEntities(std::vector<POSItemSerialEntity> entities)
{
    return database().run(
        [entities = std::move(entities)](SqlConnection &connection) mutable { saveEntities(connection, entities); });
}
