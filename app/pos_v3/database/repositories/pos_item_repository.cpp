/*
 * Searches, looks up and stores items together with their taxes, barcodes, units, drug data,
 * batches and serials. A search runs in slices on the database until its page of item codes is
 * complete or its time is up, then loads the view rows and full items for those codes in one task.
 * Lookups by barcode or code share the same loading through itemOf and itemsOf. Item, batch and
 * serial writes pass through writeItems, which keeps the rows and the search index in one
 * transaction; downloaded rows are first corrected by POSUnsentStock. Prices take a separate path.
 */
#include "pos_item_repository.h"

#include "pos_v3/database/daos/drug_info_dao.h"
#include "pos_v3/database/daos/item_tax_dao.h"
#include "pos_v3/database/daos/pos_drug_item_active_ingredient_dao.h"
#include "pos_v3/database/daos/pos_item_barcode_dao.h"
#include "pos_v3/database/daos/pos_item_batch_dao.h"
#include "pos_v3/database/daos/pos_item_dao.h"
#include "pos_v3/database/daos/pos_item_price_dao.h"
#include "pos_v3/database/daos/pos_item_serial_dao.h"
#include "pos_v3/database/daos/pos_item_unit_of_measurement_dao.h"
#include "pos_v3/database/list_to_map.h"
#include "pos_v3/database/pos_item_rows.h"
#include "pos_v3/database/pos_item_search.h"
#include "pos_v3/database/pos_item_search_index.h"
#include "pos_v3/database/pos_unsent_stock.h"
#include "pos_v3/database/search_fold.h"
#include "pos_v3/database/search_input.h"

#include <QElapsedTimer>

#include <functional>
#include <map>
#include <ranges>
#include <stdexcept>

namespace {

// Writes rows in one transaction, a page costing one commit rather than one per table; the search
// index reads the items written in the same transaction, and in the background what it could not
// and merges what the write added.
template<typename Write>
QCoro::Task<> writeItems(POSDatabase &database, Write write)
{
    // Asked once before the transaction and captured by value, so the body works with one fixed
    // answer.
    const bool indexed = database.hasItemSearchIndex();
    // The body is mutable because the write functions passed in change the rows they own, for
    // example when unsent stock is laid over them.
    auto writing = database.transaction([write = std::move(write), indexed](SqlConnection &connection) mutable {
        write(connection);
        // This has to follow the write, as it reads the rows just stored on the same connection.
        // Inside the transaction, rows and index are committed or rolled back together.
        if (indexed)
            POSItemSearchIndex::indexWritten(connection);
    });
    // Awaiting first means the catch-up starts only after the transaction has finished. If the
    // write throws, the exception leaves from here and no catch-up is started.
    co_await std::move(writing);
    database.catchUpItemSearchIndex();
}

QStringList itemCodesOf(const std::vector<POSItemEntity> &rows)
{
    QStringList codes;
    codes.reserve(qsizetype(rows.size()));
    for (const POSItemEntity &row : rows)
        codes << row.itemCode;
    return codes;
}

// The element type of the result follows from what convert returns, so the same helper yields
// plain strings for barcodes and whole objects for taxes. Order and length stay those of the
// input.
template<typename Row, typename Convert>
auto convertAll(const QList<Row> &rows, Convert convert)
{
    QList<std::invoke_result_t<Convert &, const Row &>> converted;
    converted.reserve(rows.size());
    for (const Row &row : rows)
        converted.append(convert(row));
    return converted;
}

template<typename Row>
std::vector<Row> toVector(const QList<Row> &rows)
{
    return std::vector<Row>(rows.cbegin(), rows.cend());
}

// The items of the rows, in order, each with the child rows of its code.
QList<POSItem> assembleItems(const std::vector<POSItemEntity> &rows, const std::vector<ItemTaxEntity> &taxes,
                             const std::vector<POSItemBarcodeEntity> &barcodes, const std::vector<DrugInfoEntity> &drugs,
                             const std::vector<POSItemUnitOfMeasurementEntity> &units,
                             const std::vector<POSDrugItemActiveIngredientEntity> &ingredients)
{
    // Each child table is grouped by item code once, so an item finds its rows by key instead of
    // scanning the rows of the whole page.
    const auto taxesOf = listToMap(taxes, [](const auto &row) { return row.itemCode; });
    const auto barcodesOf = listToMap(barcodes, [](const auto &row) { return row.itemCode; });
    const auto drugsOf = listToMap(drugs, [](const auto &row) { return row.itemCode; });
    const auto unitsOf = listToMap(units, [](const auto &row) { return row.itemCode; });
    const auto ingredientsOf = listToMap(ingredients, [](const auto &row) { return row.itemCode; });

    QList<POSItem> items;
    items.reserve(qsizetype(rows.size()));
    for (const POSItemEntity &row : rows) {
        std::optional<ItemDrugInfo> drugInfo;
        // Only the first drug row of an item is used. Without one, drugInfo stays empty and any
        // ingredients stored for the code are not shown.
        if (const auto drugRows = drugsOf.value(row.itemCode); !drugRows.isEmpty()) {
            drugInfo = POSItemRows::toDrugInfo(
                drugRows.front(), convertAll(ingredientsOf.value(row.itemCode),
                                             [](const auto &ingredient) { return ingredient.drugActiveIngredient; }));
        }
        // A code without child rows gives empty lists, so each row yields exactly one item; itemOf
        // and searchItems depend on that count.
        items.append(POSItemRows::toItem(
            row, convertAll(taxesOf.value(row.itemCode), POSItemRows::toTax),
            convertAll(barcodesOf.value(row.itemCode), [](const auto &barcode) { return barcode.barcode; }),
            std::move(drugInfo), convertAll(unitsOf.value(row.itemCode), POSItemRows::toUnit)));
    }
    return items;
}

// The items of the rows, in order, read in one go: a scan waits for no other work between its reads.
QList<POSItem> itemsOf(SqlConnection &connection, const std::vector<POSItemEntity> &rows)
{
    // All five child reads take the full list of codes, so their number does not grow with the
    // number of items.
    const QStringList codes = itemCodesOf(rows);
    return assembleItems(rows, ItemTaxDAO::rowsOfItems(connection, codes), POSItemBarcodeDAO::rowsOfItems(connection, codes),
                         DrugInfoDAO::rowsOfItems(connection, codes), POSItemUnitOfMeasurementDAO::rowsOfItems(connection, codes),
                         POSDrugItemActiveIngredientDAO::rowsOfItems(connection, codes));
}

// The fully loaded item of a row found by a lookup, or none.
std::optional<POSItem> itemOf(SqlConnection &connection, std::optional<POSItemEntity> row)
{
    if (!row)
        return std::nullopt;
    // One row in gives one item out, so front() has an element to return.
    return itemsOf(connection, {std::move(*row)}).front();
}

} // namespace

// The two DAO members are initialised through m_database, so m_database has to be declared before
// them in the class: members are initialised in the order of declaration, not of this list.
POSItemRepository::POSItemRepository(std::shared_ptr<POSDatabase> database, std::chrono::milliseconds unheldReading)
    : m_database(std::move(database)),
      m_unheldReading(unheldReading),
      m_itemBatchDAO(m_database->itemBatchDAO()),
      m_itemSerialDAO(m_database->itemSerialDAO())
{
}

const QStringList &POSItemRepository::searchableColumns()
{
    // The names are taken from the column tuple of POSItemView, so a column added to the view can
    // be searched without a change here. The lambda runs once, on the first call.
    static const QStringList columns = [] {
        QStringList names;
        std::apply([&names](const auto &...columns) { ((names << QString::fromUtf8(columns.name)), ...); },
                   POSItemView::columns());
        return names;
    }();
    return columns;
}

QCoro::Task<QList<SearchItemResult>> POSItemRepository::searchItems(int pageSize, QList<Filter> filters,
                                                                    bool hideUnavailableItems, int offset,
                                                                    QList<LocalizedObject> itemGroups,
                                                                    QString searchMode, SerialUse use)
{
    // The search is constant and shared, so each task below can hold it without copying the
    // filters, and it lives as long as the last task needs it. What changes from slice to slice is
    // kept in page.
    const auto search = std::make_shared<const POSItemSearch>(pageSize, filters, hideUnavailableItems, offset, itemGroups,
                                                              searchMode, use);
    // Each slice is a task of its own: a sale or a scan waits for one slice, not for the search.
    POSItemSearch::Page page = search->start();
    // Measures from before the first slice and includes the time spent waiting for other database
    // work, not just the reading itself.
    QElapsedTimer searching;
    searching.start();
    while (!page.complete) {
        // The page travels by value: the task changes its own copy and returns it, so the caller
        // and the database never work on the same page at once. The index questions are asked
        // inside the task, so every slice goes by the state at the time it runs.
        auto reading = m_database->run([search, page, database = m_database.get()](SqlConnection &connection) mutable {
            search->readSlice(connection, page, database->hasItemSearchIndex(), database->itemSearchMarks());
            return page;
        });
        page = co_await std::move(reading);
        // The limit is tested only between slices, so a running slice is never cut short. With a
        // limit of 300 ms and slices ending at 200 and 350 ms, the second one ends the reading.
        // The page is then finished by addWholeCodes and used as it is, even if it is not
        // complete. A page that does not set readsUnheld is read on until complete, however long
        // that takes.
        if (page.readsUnheld && std::chrono::milliseconds(searching.elapsed()) >= m_unheldReading) {
            auto lookingUp = m_database->run([search, page](SqlConnection &connection) mutable {
                search->addWholeCodes(connection, page);
                return page;
            });
            page = co_await std::move(lookingUp);
            break;
        }
    }
    // The page's rows of the view and its items, read in one go.
    auto [sql, params] = search->viewRows(page.itemCodes);
    // Carries the view rows and the items out of one task together. Entry i of rows and entry i of
    // items describe the same item, and the code after the query relies on that pairing.
    struct Found
    {
        std::vector<POSItemView> rows;
        QList<POSItem> items;
    };
    auto query = m_database->run([sql, params](SqlConnection &connection) {
        Found found{connection.query<POSItemView>(sql, params), {}};
        std::vector<POSItemEntity> itemRows;
        // One item row is added for each view row, in the same order. Skipping a missing one would
        // shift all later items against their view rows and attach matched fields to the wrong
        // item, so it throws instead.
        for (const POSItemView &row : found.rows) {
            std::optional<POSItemEntity> itemRow = POSItemDAO::byId(connection, row.id);
            if (!itemRow)
                throw std::runtime_error("The item " + row.id.toStdString() + " of the search has no stored row.");
            itemRows.push_back(std::move(*itemRow));
        }
        found.items = itemsOf(connection, itemRows);
        return found;
    });
    const Found found = co_await std::move(query);
    const QList<POSItem> &items = found.items;
    m_logger.info(QString::number(found.rows.size()) + QStringLiteral(" record(s) from query: ") + sql);

    // One map for each view row, empty when neither batch nor serial matched, so that the index
    // stays in step with items.
    QList<QMap<QString, QString>> matched;
    for (const POSItemView &row : found.rows) {
        QMap<QString, QString> fields;
        setMatchedFields(filters, row, fields);
        matched.append(fields);
    }
    QList<SearchItemResult> results;
    for (qsizetype i = 0; i < items.size(); ++i) {
        SearchItemResult result{items.at(i), std::nullopt};
        // An empty map is left out of the result, so matchedFields has a value only when there is
        // something to show.
        if (!matched.at(i).isEmpty())
            result.matchedFields = matched.at(i);
        results.append(std::move(result));
    }
    co_return results;
}

// Filters are recognised by position, not by name: index 2 is compared with the batch number and
// index 4 with the serial number, so the caller's order matters. Both sides are folded the same
// way before comparing, while the value reported is the stored one. If both match, only the batch
// is reported.
void POSItemRepository::setMatchedFields(const QList<Filter> &filters, const POSItemView &row,
                                         QMap<QString, QString> &matchedFields)
{
    // The size is tested first because the list may be shorter than the position read. The batch
    // has to match as a whole: the text 45 does not match the batch A1456.
    if (filters.size() > 2 && !filters.at(2).value.isEmpty() && row.batchNumber
        && SearchFold::folded(filters.at(2).value) == SearchFold::folded(*row.batchNumber)) {
        matchedFields.clear();
        matchedFields.insert(QStringLiteral("batchNumber"), *row.batchNumber);
        return;
    }
    // Reached only when the batch did not match. Here a part is enough, so the text 45 does match
    // the serial A1456.
    if (filters.size() > 4 && !filters.at(4).value.isEmpty() && row.serialNumber
        && SearchFold::folded(*row.serialNumber).contains(SearchFold::folded(filters.at(4).value))) {
        matchedFields.clear();
        matchedFields.insert(QStringLiteral("serialNumber"), *row.serialNumber);
    }
}

QCoro::Task<std::optional<POSItem>> POSItemRepository::tryFindByBarcode(QString barcode)
{
    SearchInput::checkLength(barcode, "A barcode");
    // The lookup and the reads of the child rows are one task, so no other database work comes
    // between finding the item and loading it. The barcode is moved into the lambda, which then
    // owns it for as long as the task needs it.
    auto finding = m_database->run([barcode = std::move(barcode)](SqlConnection &connection) {
        return itemOf(connection, POSItemDAO::itemByBarcode(connection, barcode));
    });
    co_return co_await std::move(finding);
}

QCoro::Task<std::optional<POSItem>> POSItemRepository::tryGetById(QString itemCode)
{
    SearchInput::checkLength(itemCode, "An item code");
    // Differs from tryFindByBarcode only in how the row is found; an unknown code gives an empty
    // result, not an exception.
    auto finding = m_database->run([itemCode = std::move(itemCode)](SqlConnection &connection) {
        return itemOf(connection, POSItemDAO::byId(connection, itemCode));
    });
    co_return co_await std::move(finding);
}

QCoro::Task<std::optional<ItemPrice>> POSItemRepository::getItemPrice(QString itemCode, QString batchId)
{
    // The price is looked up by item and batch together; when no row is found the caller gets an
    // empty result, not a price of zero.
    const auto row = co_await m_database->itemPriceDAO().getItemPrice(std::move(itemCode), std::move(batchId));
    if (!row)
        co_return std::nullopt;
    co_return POSItemRows::toPrice(*row);
}

QCoro::Task<std::optional<ItemUnitOfMeasurement>> POSItemRepository::getUnitOfMeasurement(QString unitName,
                                                                                         QString itemCode)
{
    const auto row = co_await m_database->itemUnitOfMeasurementDAO().getUomByItemCode(std::move(unitName),
                                                                                      std::move(itemCode));
    if (!row)
        co_return std::nullopt;
    co_return POSItemRows::toUnit(*row);
}

QCoro::Task<std::vector<POSItemUnitOfMeasurementEntity>> POSItemRepository::getItemUnitOfMeasures(QString itemCode)
{
    // Returns the stored rows as they are, whereas getUnitOfMeasurement converts its single row to
    // the model type.
    co_return co_await m_database->itemUnitOfMeasurementDAO().getByItemCode(std::move(itemCode));
}

QCoro::Task<QList<POSSerial>> POSItemRepository::getSerialsByItemCode(QString itemCode, QString serialText,
                                                                      QString batchText, SerialUse use)
{
    // All three texts are checked before the first read, including a batch text that is empty and
    // will not be used.
    SearchInput::checkLength(itemCode, "An item code");
    SearchInput::checkLength(serialText, "A serial number");
    SearchInput::checkLength(batchText, "A batch number");
    std::vector<POSItemSerialEntity> rows;
    // The batch text decides which query runs: left empty, the serials of the item are searched
    // across batches, otherwise the batch takes part in the search. The arguments are moved in
    // both branches, which works because only one of them runs.
    if (batchText.isEmpty())
        rows = co_await m_itemSerialDAO.getSerialsByItemCode(std::move(itemCode), std::move(serialText), use);
    else
        rows = co_await m_itemSerialDAO.getSerialByBatchCode(std::move(itemCode), std::move(serialText),
                                                             std::move(batchText), use);
    QList<POSSerial> serials;
    for (const POSItemSerialEntity &row : rows)
        serials.append(POSItemRows::toSerial(row));
    co_return serials;
}

QCoro::Task<std::optional<POSSerial>> POSItemRepository::getSerial(QString itemCode, QString serialNumber)
{
    SearchInput::checkLength(itemCode, "An item code");
    SearchInput::checkLength(serialNumber, "A serial number");
    // Takes no SerialUse, unlike the two other serial lookups here, so the caller cannot narrow
    // the result by what the serial is wanted for.
    const auto row = co_await m_itemSerialDAO.getAnySerialWithItemCode(std::move(itemCode), std::move(serialNumber));
    if (!row)
        co_return std::nullopt;
    co_return POSItemRows::toSerial(*row);
}

QCoro::Task<std::vector<POSBatch>> POSItemRepository::getBatchesByItemCode(QString itemCode, QString batchText)
{
    SearchInput::checkLength(itemCode, "An item code");
    SearchInput::checkLength(batchText, "A batch number");
    const auto rows = co_await m_itemBatchDAO.getBatchesByItemCode(std::move(itemCode), std::move(batchText));
    std::vector<POSBatch> batches;
    batches.reserve(rows.size());
    // The batches keep the order in which the DAO returned the rows.
    std::ranges::transform(rows, std::back_inserter(batches), [](const auto &row) { return toDomainModel(row); });
    co_return batches;
}

// Goes from the serial to its batch in two reads. The result is empty in three cases: no serial
// fits the use, the serial has no batch number, or the batch it names is not stored.
QCoro::Task<std::optional<POSBatch>> POSItemRepository::getBatchWithSpecificSerial(QString itemCode,
                                                                                   QString serialNumber, SerialUse use)
{
    SearchInput::checkLength(itemCode, "An item code");
    SearchInput::checkLength(serialNumber, "A serial number");
    const auto serial = co_await m_itemSerialDAO.getSerialWithItemCode(std::move(itemCode), std::move(serialNumber), use);
    if (!serial || !serial->batchNumber)
        co_return std::nullopt;
    // The serial's batch number serves as the id of the batch row, the same link by which batch
    // rows are matched with unsent lines.
    const auto batch = co_await m_itemBatchDAO.getById(*serial->batchNumber);
    if (!batch)
        co_return std::nullopt;
    co_return toDomainModel(*batch);
}

// Spreads the items over one row list per table before the transaction starts, so the database is
// occupied only with the stock correction, the writes and the index. All six lists are written in
// a single transaction, so a failure in any table leaves none of the page stored.
QCoro::Task<> POSItemRepository::saveItems(QList<POSItem> items)
{
    std::vector<POSItemEntity> itemRows;
    std::vector<ItemTaxEntity> taxRows;
    std::vector<DrugInfoEntity> drugRows;
    std::vector<POSItemBarcodeEntity> barcodeRows;
    std::vector<POSDrugItemActiveIngredientEntity> ingredientRows;
    std::vector<POSItemUnitOfMeasurementEntity> unitRows;
    for (const POSItem &item : items) {
        itemRows.push_back(POSItemRows::fromItem(item));
        // Refers into the vector's last element and is valid only until the next push_back, which
        // may move the rows. It is used just within this pass of the loop, before that happens.
        const QString &itemCode = itemRows.back().itemCode;
        for (const ItemTax &tax : item.taxes)
            taxRows.push_back(POSItemRows::fromTax(tax, itemCode));
        // A drug row is written for every item, including one without drugInfo; only the
        // ingredients below depend on it being present.
        drugRows.push_back(POSItemRows::fromDrugInfo(item));
        for (const QString &barcode : item.barcodes)
            barcodeRows.push_back(POSItemRows::fromBarcode(barcode, itemCode));
        if (item.drugInfo) {
            for (const QString &ingredient : item.drugInfo->activeIngredients)
                ingredientRows.push_back(POSItemRows::fromIngredient(itemCode, ingredient));
        }
        // No item code is passed here, so a unit has to carry the code of its item itself; itemsOf
        // finds the units again by that code.
        for (const ItemUnitOfMeasurement &unit : item.uoms)
            unitRows.push_back(POSItemRows::fromUnit(unit));
    }
    auto writing = writeItems(*m_database, [itemRows = std::move(itemRows), taxRows = std::move(taxRows),
                                              drugRows = std::move(drugRows), barcodeRows = std::move(barcodeRows),
                                              ingredientRows = std::move(ingredientRows),
                                              unitRows = std::move(unitRows)](SqlConnection &connection) mutable {
        // Must come before the save, as it changes the rows about to be written. Being in the same
        // transaction, it sees the unsent lines as they are at the time of writing. If the service
        // sends a quantity of 10 and a sale of 2 is still unsent, 8 is stored.
        POSUnsentStock::keepIn(connection, itemRows);
        POSItemDAO::saveEntities(connection, itemRows);
        ItemTaxDAO::saveEntities(connection, taxRows);
        DrugInfoDAO::saveEntities(connection, drugRows);
        POSItemBarcodeDAO::saveEntities(connection, barcodeRows);
        POSDrugItemActiveIngredientDAO::saveEntities(connection, ingredientRows);
        POSItemUnitOfMeasurementDAO::saveEntities(connection, unitRows);
    });
    co_await std::move(writing);
}

// Goes to the price DAO directly and not through writeItems, so a price download neither updates
// the search index nor starts its catch-up.
QCoro::Task<> POSItemRepository::saveItemPrices(QList<ItemPrice> prices)
{
    auto rows = toVector(convertAll(prices, POSItemRows::fromPrice));
    co_await m_database->itemPriceDAO().saveEntities(std::move(rows));
}

QCoro::Task<> POSItemRepository::saveBatches(QList<POSBatch> batches)
{
    auto writing = writeItems(*m_database, [rows = toVector(convertAll(batches, POSItemRows::fromBatch))](SqlConnection &connection) mutable {
        // Lowers or raises batchQty before the rows are stored: a batch sent with 5, of which 2
        // were sold and 1 came back in unsent records, is stored with 4.
        POSUnsentStock::keepIn(connection, rows);
        POSItemBatchDAO::saveEntities(connection, rows);
    });
    co_await std::move(writing);
}

QCoro::Task<> POSItemRepository::saveSerials(QList<POSSerial> serials)
{
    auto writing = writeItems(*m_database, [rows = toVector(convertAll(serials, POSItemRows::fromSerial))](SqlConnection &connection) mutable {
        // Sets the status from the last unsent line, so a serial the service still reports as in
        // stock is stored as Delivered when its sale has not been sent yet.
        POSUnsentStock::keepIn(connection, rows);
        POSItemSerialDAO::saveEntities(connection, rows);
    });
    co_await std::move(writing);
}

// Writes the item's own row alone; taxes, barcodes, units and drug data are left as stored. The
// quantity is taken as the caller gives it, without the unsent stock being applied, so it must
// already be the figure to keep.
QCoro::Task<> POSItemRepository::save(POSItem item)
{
    auto writing = writeItems(*m_database, [rows = std::vector<POSItemEntity>{POSItemRows::fromItem(item)}](SqlConnection &connection) mutable {
        POSItemDAO::saveEntities(connection, rows);
    });
    co_await std::move(writing);
}
