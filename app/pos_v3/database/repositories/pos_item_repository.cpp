#include "pos_item_repository.h"

#include "pos_v3/database/daos/pos_item_batch_dao.h"
#include "pos_v3/database/daos/pos_item_serial_dao.h"

#include <ranges>

POSItemRepository::POSItemRepository(std::shared_ptr<POSDatabase> database)
    : m_database(std::move(database)),
      m_itemBatchDAO(m_database->itemBatchDAO()),
      m_itemSerialDAO(m_database->itemSerialDAO())
{
}

QCoro::Task<std::vector<POSBatch>> POSItemRepository::getBatchesByItemCode(QString itemCode, QString batchText)
{
    const auto rows = co_await m_itemBatchDAO.getBatchesByItemCode(std::move(itemCode), std::move(batchText));
    std::vector<POSBatch> batches;
    batches.reserve(rows.size());
    std::ranges::transform(rows, std::back_inserter(batches), [](const auto &row) { return toDomainModel(row); });
    co_return batches;
}

QCoro::Task<std::optional<POSBatch>> POSItemRepository::getBatchWithSpecificSerial(QString itemCode,
                                                                                   QString serialNumber)
{
    const auto serial = co_await m_itemSerialDAO.getSerialWithItemCode(std::move(itemCode), std::move(serialNumber));
    if (!serial || !serial->batchNumber)
        co_return std::nullopt;
    const auto batch = co_await m_itemBatchDAO.getById(*serial->batchNumber);
    if (!batch)
        co_return std::nullopt;
    co_return toDomainModel(*batch);
}
