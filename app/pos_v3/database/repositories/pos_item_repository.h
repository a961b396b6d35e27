#pragma once

#include "logger_with_tag.h"
#include "pos_v3/database/entities/pos_item_entity.h"
#include "pos_v3/database/entities/pos_item_unit_of_measurement_entity.h"
#include "pos_v3/database/entities/pos_item_view.h"
#include "pos_v3/database/pos_batch.h"
#include "pos_v3/database/pos_database.h"
#include "pos_v3/models/filter.h"
#include "pos_v3/models/item_price.h"
#include "pos_v3/models/pos_item.h"
#include "pos_v3/models/pos_serial.h"
#include "pos_v3/models/search_item_result.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class POSItemBatchDAO;
class POSItemSerialDAO;

// The item master data of the open profile: the item search and lookups of the sales screen, the
// batch and serial choices of the cart, and the writes of the master-data download.
class POSItemRepository
{
public:
    // "Standard": any filter may match; "Advanced": every filter with a value must match.
    static inline const QString standardSearch = QStringLiteral("Standard");
    static inline const QString advancedSearch = QStringLiteral("Advanced");

    // While the search index reads every item of a store, a search reads the items it does not hold
    // yet for `unheldReading` at most, and then shows what it found, with the item whose code was
    // typed whole: a large store's could take minutes (the list says the catalogue is still being
    // prepared).
    explicit POSItemRepository(std::shared_ptr<POSDatabase> database,
                               std::chrono::milliseconds unheldReading = std::chrono::milliseconds(50));

    // The columns of the item view a filter may name; any other is refused before a statement is built.
    [[nodiscard]] static const QStringList &searchableColumns();

    // One page of items in the given groups, by item code: serials for the use (active for a sale, sold
    // for a return) or none, batches unexpired or none, in stock when asked; each with the batch or
    // serial number its search text named.
    QCoro::Task<QList<SearchItemResult>> searchItems(int pageSize, QList<Filter> filters, bool hideUnavailableItems,
                                                     int offset, QList<LocalizedObject> itemGroups,
                                                     QString searchMode, SerialUse use = SerialUse::Sale);

    // The batch number (third filter, equal ignoring case) or else the serial number (fifth filter,
    // contained ignoring case) of the row that the search named; empty when it named neither. Case is
    // ignored as the search ignores it, in every script.
    static void setMatchedFields(const QList<Filter> &filters, const POSItemView &row,
                                 QMap<QString, QString> &matchedFields);

    // How far a new search index has read every stored item (after an older version's store opened),
    // from 0 to 1: below 1 the search reads the items it does not hold yet from the tables, which may
    // take long in a large store.
    [[nodiscard]] double searchIndexProgress() const { return m_database->itemSearchIndexProgress(); }

    QCoro::Task<std::optional<POSItem>> tryFindByBarcode(QString barcode);
    QCoro::Task<std::optional<POSItem>> tryGetById(QString itemCode);

    QCoro::Task<std::optional<ItemPrice>> getItemPrice(QString itemCode, QString batchId);
    QCoro::Task<std::optional<ItemUnitOfMeasurement>> getUnitOfMeasurement(QString unitName, QString itemCode);
    QCoro::Task<std::vector<POSItemUnitOfMeasurementEntity>> getItemUnitOfMeasures(QString itemCode);
    // The item's serials for the use containing the serial text, within batches containing the batch
    // text when one is given.
    QCoro::Task<QList<POSSerial>> getSerialsByItemCode(QString itemCode, QString serialText, QString batchText,
                                                       SerialUse use = SerialUse::Sale);
    // The item's serial with that number whatever its status, or none.
    QCoro::Task<std::optional<POSSerial>> getSerial(QString itemCode, QString serialNumber);

    // The item's unexpired batches whose id contains the text; an empty text gives all of them.
    QCoro::Task<std::vector<POSBatch>> getBatchesByItemCode(QString itemCode, QString batchText);
    // The batch that a serial of the item for the use points to, or none.
    QCoro::Task<std::optional<POSBatch>> getBatchWithSpecificSerial(QString itemCode, QString serialNumber,
                                                                   SerialUse use = SerialUse::Sale);

    // The service's master data. Items, then their taxes, drug details, barcodes, ingredients and
    // units: six transactions in that order; a failure keeps the lists committed before it. Nothing
    // the service stops sending is deleted. The stock of items, batches and serials keeps what the
    // sales and returns not yet sent did to it.
    QCoro::Task<> saveItems(QList<POSItem> items);
    QCoro::Task<> saveItemPrices(QList<ItemPrice> prices);
    // Items must be stored before their batches and serials.
    QCoro::Task<> saveBatches(QList<POSBatch> batches);
    QCoro::Task<> saveSerials(QList<POSSerial> serials);
    // Rewrites the item row alone (the stock after a return).
    QCoro::Task<> save(POSItem item);

private:
    LoggerWithTag m_logger = makeLogger(QStringLiteral("POS Item Repository"));
    std::shared_ptr<POSDatabase> m_database;
    std::chrono::milliseconds m_unheldReading;
    POSItemBatchDAO &m_itemBatchDAO;
    POSItemSerialDAO &m_itemSerialDAO;
};
