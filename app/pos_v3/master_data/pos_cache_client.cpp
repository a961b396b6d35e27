/*
 * Writes downloaded master data to the local database and keeps the page ids from which the paged
 * downloads go on. setMasterDataToCache() saves the profile's single reply in parts, while the
 * item, price and customer writers take one page of rows per call. Replies become entities through
 * rowsOf() or domain records through saveConverted(), and then go to a repository obtained from
 * the database controller. Errors are not caught here; they travel up to the step that awaits the
 * download.
 */
#include "pos_cache_client.h"

#include "pos_v3/database/daos/pos_master_data_load_state_dao.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

using Cursor = PosMasterDataLoadStateDao::Cursor;

namespace {

// Row appears only in the result, so callers must name it, while Source and Fill are deduced. The
// rows keep the order of the values, and an empty list gives an empty vector.
template<typename Row, typename Source, typename Fill>
std::vector<Row> rowsOf(const QList<Source> &values, Fill fill)
{
    std::vector<Row> rows;
    rows.reserve(values.size());
    for (const Source &value : values) {
        Row row;
        fill(row, value);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Maps the reply to the stored profile. The id comes from the caller, and the reply must have a
// print format, which saveProfile() checks before it calls this.
POSProfileData profileData(const QString &profileId, const POSMasterDataOutputModel &reply)
{
    POSProfileData data;
    data.id = profileId;
    data.allowGrandTotalDiscount = reply.allowGrandTotalDiscount;
    data.maxGrandTotalDiscountPercentage = reply.maxGrandTotalDiscountPercentage;
    data.maxGrandTotalDiscountAmount = reply.maxGrandTotalDiscountAmount;
    data.allowSupervisorToBypassInvoiceGrandTotalDiscount = reply.allowSupervisorBypassInvoiceGrandTotalDiscount;
    data.forceOnlineMode = reply.forceOnlineMode;
    data.allowPartialPayment = reply.allowPartialPayment;
    data.allowItemRateEditOnSales = reply.allowItemRateEditOnSales;
    data.allowItemRateEditOnReturnItem = reply.allowItemRateEditOnReturnItem;
    data.allowItemRateEditOnReturnInvoice = reply.allowItemRateEditOnReturnInvoice;
    data.deviceName = reply.deviceName;
    data.currency = reply.currency;
    // Stays null when the reply has no cash customer; saveProfile() then skips saving one.
    data.defaultCustomer = reply.cashCustomer ? reply.cashCustomer->toDomainModel() : nullptr;
    data.itemGroupsRestrictedInReturn = reply.itemGroupsRestrictedInReturn;
    // Dereferenced without a check here, so any new caller has to make sure of the print format
    // first.
    data.receiptPrintFormat = *reply.printFormat;
    for (const SalesTaxOutputModel &tax : reply.taxes)
        data.salesTaxes.append(tax.toDomainModel());
    for (const POSPaymentMethodOutputModel &method : reply.paymentMethods)
        data.paymentMethods.append(method.toDomainModel());
    data.updateItemStockIntervalInMinutes = reply.updateItemStockIntervalInMinutes;
    data.offlineMaximumCustomerCreditLimit = reply.offlineCreditLimit;
    // Item groups, like the customer groups below, are kept both in the profile and in the lookups
    // that saveLookups() writes; a change to how they are stored concerns both places.
    data.itemGroups = reply.lookups.itemGroups;
    data.hideUnavailableItems = reply.hideUnavailableItems;
    data.customerGroups = reply.lookups.customerGroups;
    data.defaultCountryCode = reply.defaultCountryCode;
    data.validateOnChange = reply.validateOnChange;
    data.warehouse = reply.warehouse;
    return data;
}

} // namespace

// Saves the parts one after the other and reports failure only by throwing; the empty result means
// success to the step. A reply without a print format stops at the profile, when the lookups are
// already stored but the batches and serials are not.
QCoro::Task<std::optional<QString>> POSCacheClient::setMasterDataToCache(QString profileId, POSMasterDataOutputModel reply)
{
    co_await saveLookups(reply);
    co_await saveProfile(profileId, reply);
    co_await saveBatches(reply.batches);
    co_await saveSerials(reply.serials);
    co_return std::nullopt;
}

QCoro::Task<> POSCacheClient::saveLookups(POSMasterDataOutputModel reply)
{
    // The lists that need a different row type are converted before the repository is opened; the
    // others are passed on as the reply holds them.
    auto cities = rowsOf<POSCityEntity>(reply.lookups.cities, [](POSCityEntity &row, const CityOutputModel &city) {
        row.countryId = city.countryId;
        row.id = city.id;
        row.title = city.title;
    });
    auto areas = rowsOf<POSAreaEntity>(reply.lookups.areas, [](POSAreaEntity &row, const AreaOutputModel &area) {
        row.cityId = area.cityId;
        row.id = area.id;
        row.title = area.title;
    });
    auto countries = rowsOf<POSCountryEntity>(reply.countries, [](POSCountryEntity &row, const CountryOutputModel &country) {
        row.code = country.countryCode;
        row.id = country.id;
        row.title = country.title;
    });
    auto ingredients = rowsOf<POSDrugActiveIngredientEntity>(
        reply.activeIngredients, [](POSDrugActiveIngredientEntity &row, const ActiveIngredientOutputModel &ingredient) {
            row.groupId = ingredient.group;
            row.id = ingredient.id;
            row.title = ingredient.title;
        });
    auto uoms = rowsOf<UOMEntity>(reply.uoms, [](UOMEntity &row, const UOMOutputModel &uom) {
        row.id = uom.id;
        row.mustBeWholeNumber = uom.mustBeWholeNumber;
    });
    // One repository serves all the saves below and is owned by this frame, so it outlives each
    // awaited call.
    const std::unique_ptr<POSLookupsRepository> lookups = co_await m_databaseController.getLookupsRepository();
    co_await lookups->saveTerritories(reply.lookups.territories);
    co_await lookups->saveCustomerTypes(reply.lookups.customerTypes);
    co_await lookups->saveCustomerGroups(reply.lookups.customerGroups);
    co_await lookups->saveItemGroups(reply.lookups.itemGroups);
    co_await lookups->saveCities(std::move(cities));
    co_await lookups->saveAreas(std::move(areas));
    co_await lookups->saveAddressTypes(reply.lookups.addressTypes);
    co_await lookups->saveCountries(std::move(countries));
    co_await lookups->saveActiveIngredients(std::move(ingredients));
    co_await lookups->saveUOM(std::move(uoms));
}

QCoro::Task<> POSCacheClient::saveProfile(QString profileId, POSMasterDataOutputModel reply)
{
    // Checked before anything of the profile is written, so a refused reply leaves the stored
    // profile and cash customer as they were.
    if (!reply.printFormat)
        throw std::invalid_argument("The profile's master data has no print format");
    const POSProfileData data = profileData(profileId, reply);
    // The cash customer reads back with the profile even when no customer page holds it.
    if (data.defaultCustomer) {
        const std::unique_ptr<POSCustomerRepository> customers = co_await m_databaseController.getCustomerRepository();
        QList<POSCustomerPtr> cashCustomer{data.defaultCustomer};
        co_await customers->saveCustomers(std::move(cashCustomer));
    }
    // The profile goes last: if saving the cash customer throws, the new settings are not written.
    const std::unique_ptr<POSProfileSettingRepository> profiles = co_await m_databaseController.getPOSProfileRepository();
    co_await profiles->savePOSProfileSetting(data);
}

// The shared writer behind batches, serials, items, prices and customers. The caller chooses the
// repository by a getter of the database controller and the target by one of that repository's
// save methods, from whose parameter Record is deduced. The values are taken by value, so the
// whole page lives in this coroutine's frame until the last slice is stored.
template<typename Repository, typename Record, typename Value, typename Convert>
QCoro::Task<> POSCacheClient::saveConverted(QList<Value> values, Convert convert,
                                            QCoro::Task<std::unique_ptr<Repository>> (POSDatabaseController::*repository)(),
                                            QCoro::Task<> (Repository::*save)(QList<Record>))
{
    // A large page is converted and stored a slice at a time: only one slice's records and rows are
    // held beside the page, and a page that stops halfway is downloaded again from its cursor.
    constexpr qsizetype slice = 1000;
    const std::unique_ptr<Repository> store = co_await (m_databaseController.*repository)();
    // A page of 2500 values is saved as 1000, 1000 and 500. An empty list opens the repository but
    // saves nothing.
    for (qsizetype first = 0; first < values.size(); first += slice) {
        QList<Record> records;
        records.reserve(std::min(slice, values.size() - first));
        for (qsizetype index = first; index < std::min(first + slice, values.size()); ++index)
            records.append(std::invoke(convert, values.at(index)));
        // Awaited before the next slice is built, which keeps the order and the limit of one slice
        // in memory.
        co_await ((*store).*save)(std::move(records));
    }
}

QCoro::Task<> POSCacheClient::saveBatches(QList<POSBatchOutputModel> batches)
{
    // The task is returned without a coroutine of its own: the list is moved into saveConverted()
    // and the member pointers are constants, so nothing local has to outlive this call.
    return saveConverted(std::move(batches), &POSBatchOutputModel::toDomain, &POSDatabaseController::getPOSItemRepository,
                         &POSItemRepository::saveBatches);
}

QCoro::Task<> POSCacheClient::saveSerials(QList<POSSerialOutputModel> serials)
{
    return saveConverted(std::move(serials), &POSSerialOutputModel::toDomainModel, &POSDatabaseController::getPOSItemRepository,
                         &POSItemRepository::saveSerials);
}

QCoro::Task<> POSCacheClient::setMasterItemDataToCache(QList<ItemOut> items)
{
    // Takes one page as load() received it; the cursor is moved separately, after this task has
    // ended.
    return saveConverted(std::move(items), &ItemOut::toDomainModel, &POSDatabaseController::getPOSItemRepository,
                         &POSItemRepository::saveItems);
}

QCoro::Task<> POSCacheClient::setMasterItemPriceToCache(QList<ItemPriceOut> prices)
{
    // Prices go through the item repository too, but by their own save method.
    return saveConverted(std::move(prices), &ItemPriceOut::toDomainModel, &POSDatabaseController::getPOSItemRepository,
                         &POSItemRepository::saveItemPrices);
}

// Saves a page of customers with the unpaid amounts of the sales still queued on this till added,
// so that the downloaded figure does not hide them.
QCoro::Task<> POSCacheClient::setMasterCustomerDataToCache(QList<CustomerOut> customers)
{
    const std::unique_ptr<POSTransactionRepository> sales = co_await m_databaseController.getPOSTransactionRepository();
    const QHash<QString, double> queuedUnpaid = co_await sales->getQueuedUnpaidByCustomer();
    // The lambda refers to the hash in this frame. That is why this method awaits the save instead
    // of returning its task as the other writers do: on return the hash would be gone while slices
    // were still being converted.
    const auto withQueuedUnpaid = [&queuedUnpaid](const CustomerOut &customer) {
        POSCustomerPtr record = customer.toDomainModel();
        // Without an id there is nothing to match. Otherwise a converted amount of 20 with 35.5
        // queued becomes 55.5, and a customer with nothing queued gets 0 added. The sum starts
        // from the downloaded record, not the stored one, so saving the same page again does not
        // count the queue twice.
        if (record->id)
            record->setTotalUnpaidAmountOffline(record->totalUnpaidAmountOffline() + queuedUnpaid.value(*record->id));
        return record;
    };
    auto save = saveConverted(std::move(customers), withQueuedUnpaid, &POSDatabaseController::getCustomerRepository,
                              &POSCustomerRepository::saveCustomers);
    co_await std::move(save);
}

namespace {

// The controller is taken by value because the getters below return this task directly; its frame
// then does not depend on the cache client. An empty result makes load() start from the first
// page.
QCoro::Task<std::optional<QString>> readCursor(POSDatabaseController controller, QString profileId, Cursor cursor)
{
    const std::shared_ptr<PosMasterDataLoadStateDao> dao = co_await controller.getMasterDataLoadStateDao();
    co_return co_await dao->cursor(std::move(profileId), cursor);
}

// Only moves the cursor and does not check that the page's rows are stored, so the caller must
// save them first or an interrupted run would skip them.
QCoro::Task<> writeCursor(POSDatabaseController controller, QString profileId, Cursor cursor, QString pageId)
{
    const std::shared_ptr<PosMasterDataLoadStateDao> dao = co_await controller.getMasterDataLoadStateDao();
    co_await dao->updateCursor(std::move(profileId), cursor, std::move(pageId));
}

} // namespace

// Each getter and its setter must name the same Cursor value; a mismatch would make one download
// resume from another's page id.
QCoro::Task<std::optional<QString>> POSCacheClient::getNextItemPageId(QString profileId)
{
    return readCursor(m_databaseController, std::move(profileId), Cursor::ItemPage);
}

QCoro::Task<> POSCacheClient::setNextItemPageId(QString profileId, QString pageId)
{
    // The id is that of the next page to request, not of the page just stored: after a reply
    // naming "p7", a later run begins by asking for "p7".
    return writeCursor(m_databaseController, std::move(profileId), Cursor::ItemPage, std::move(pageId));
}

QCoro::Task<std::optional<QString>> POSCacheClient::getNextItemPricePageId(QString profileId)
{
    return readCursor(m_databaseController, std::move(profileId), Cursor::ItemPricePage);
}

QCoro::Task<> POSCacheClient::setNextItemPricePageId(QString profileId, QString pageId)
{
    return writeCursor(m_databaseController, std::move(profileId), Cursor::ItemPricePage, std::move(pageId));
}

QCoro::Task<std::optional<QString>> POSCacheClient::getNextCustomerPageId(QString profileId)
{
    return readCursor(m_databaseController, std::move(profileId), Cursor::CustomerPage);
}

// Kept per profile like the other two cursors, so switching profiles does not disturb where each
// one's customer download stands.
QCoro::Task<> POSCacheClient::setNextCustomerPageId(QString profileId, QString pageId)
{
    return writeCursor(m_databaseController, std::move(profileId), Cursor::CustomerPage, std::move(pageId));
}
