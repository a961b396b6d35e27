#include "pos_database.h"

#include "configuration/detached_task.h"
#include "daos/address_type_dao.h"
#include "daos/customer_address_dao.h"
#include "daos/drug_info_dao.h"
#include "daos/item_tax_dao.h"
#include "daos/pos_area_dao.h"
#include "daos/pos_city_dao.h"
#include "daos/pos_contract_dao.h"
#include "daos/pos_contractor_dao.h"
#include "daos/pos_country_dao.h"
#include "daos/pos_customer_dao.h"
#include "daos/pos_customer_email_dao.h"
#include "daos/pos_customer_group_dao.h"
#include "daos/pos_customer_phone_dao.h"
#include "daos/pos_customer_type_dao.h"
#include "daos/pos_drug_active_ingredient_dao.h"
#include "daos/pos_drug_item_active_ingredient_dao.h"
#include "daos/pos_item_attribute_dao.h"
#include "daos/pos_item_attribute_value_dao.h"
#include "daos/pos_item_barcode_dao.h"
#include "daos/pos_item_batch_dao.h"
#include "daos/pos_item_dao.h"
#include "daos/pos_item_group_dao.h"
#include "daos/pos_item_group_restricted_return_dao.h"
#include "daos/pos_item_picture_dao.h"
#include "daos/pos_item_price_dao.h"
#include "daos/pos_item_serial_dao.h"
#include "daos/pos_item_unit_of_measurement_dao.h"
#include "daos/pos_master_data_load_state_dao.h"
#include "daos/pos_payment_dao.h"
#include "daos/pos_payment_entry_dao.h"
#include "daos/pos_payment_entry_receipt_dao.h"
#include "daos/pos_payment_entry_send_dao.h"
#include "daos/pos_payment_method_dao.h"
#include "daos/pos_profile_customer_group_dao.h"
#include "daos/pos_profile_item_group_dao.h"
#include "daos/pos_profile_settings_dao.h"
#include "daos/pos_shift_amount_dao.h"
#include "daos/pos_shift_dao.h"
#include "daos/pos_territory_dao.h"
#include "daos/pos_transaction_dao.h"
#include "daos/pos_transaction_item_dao.h"
#include "daos/pos_translation_dao.h"
#include "daos/sales_tax_dao.h"
#include "daos/unit_of_measurement_dao.h"
#include "pos_dao.h"
#include "pos_database_opening.h"
#include "pos_item_search_index.h"
#include "pos_query_indexes.h"
#include "pos_store_clean_close.h"

#include <SQLiteCpp/Exception.h>

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QScopeGuard>

#include <sqlite3.h>

namespace {

// A connection's wait for a lock another holds, a millisecond at a time: whether it waited, or the
// store's busy timeout has passed since the first attempt.
bool waitAMillisecond(int attempt)
{
    thread_local QElapsedTimer waited;
    if (attempt == 0)
        waited.start();
    if (waited.elapsed() >= SqlConnection::busyTimeoutMs)
        return false;
    sqlite3_sleep(1);
    return true;
}

// How far an index that reads every item has come: below 1 until it has read them all.
double progressOf(const POSItemSearchIndex::Reading &reading)
{
    return std::min(0.99, double(reading.read) / double(std::max<qint64>(reading.items, 1)));
}

// How long a step of the item search index's catch-up runs while no write waits for it.
constexpr qint64 catchUpStepMillis = 30000;
// How often the catch-up commits what it read: searches read the index as far as it is committed,
// the progress shown is that far, and a stop loses no more than this much of its work. Fewer, longer
// commits would cost less.
constexpr qint64 catchUpCommitMillis = 1000;
// How long the catch-up leaves the store to a write it made way for: a sale is a few transactions one
// after the other, which need not each wait for a step.
constexpr auto catchUpPause = std::chrono::milliseconds(20);
// How long after the last write of items the index merges what the writes added: a download's pages
// come closer together, and merging between them would rewrite the index again and again.
constexpr qint64 mergeAfterMillis = 2000;

} // namespace

POSDatabase::POSDatabase(QString path) : m_path(std::move(path))
{
    m_sinceItemsWritten.start();
    // One thread that never expires: the connection belongs to it.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
    m_builder.setMaxThreadCount(1);
    m_builder.setExpiryTimeout(-1);
}

POSDatabase::~POSDatabase()
{
    m_closing = true;
    m_daos.clear();
    // A step under way ends at its next slice; the builder's connection closes before the worker's,
    // which copies the log into the file as the last one.
    m_builder.start([this] { m_builderConnection.reset(); });
    m_builder.waitForDone();
    m_worker.start([this] {
        if (!m_connection)
            return;
        m_connection.reset();
        POSStoreCleanClose::note(m_path);
    });
    m_worker.waitForDone();
}

QCoro::Task<std::shared_ptr<POSDatabase>> POSDatabase::open(const QString &path)
{
    std::shared_ptr<POSDatabase> database(new POSDatabase(path));
    co_await database->onWorker([database = database.get()] {
        using namespace POSDatabaseOpening;
        const QString &path = database->m_path;
        auto connection = connect(path);
        refuseReadOnly(*connection, path);
        refuseNewerVersion(*connection, path);
        refuseDamaged(*connection, path);
        database->m_upgradeReport = prepareSchema(*connection, path);
        POSStoreCleanClose::forget(path);
        POSQueryIndexes::ensureQueryIndexes(*connection);
        POSPaymentEntrySendDAO::ensureTable(*connection);
        POSPaymentEntryReceiptDAO::ensureTable(*connection);
        POSShiftDAO::ensureCloseTables(*connection);
        database->m_hasItemSearchIndex = POSItemSearchIndex::ensure(*connection);
        if (database->m_hasItemSearchIndex && POSItemSearchIndex::readsEveryItem(*connection))
            database->m_itemSearchIndexProgress = 0;
        useDurableJournal(*connection);
        connection->setCheckpointOnClose(true);
        sqlite3_busy_handler(connection->handle().getHandle(), &POSDatabase::waitForLock, database);
        database->m_connection = std::move(connection);
    });
    database->catchUpItemSearchIndex();
    co_return database;
}

int POSDatabase::waitForLock(void *database, int attempt)
{
    ++static_cast<POSDatabase *>(database)->m_lockWaits;
    return waitAMillisecond(attempt);
}

int POSDatabase::builderWaitsForLock(void *database, int attempt)
{
    return !static_cast<POSDatabase *>(database)->m_closing && waitAMillisecond(attempt);
}

void POSDatabase::catchUpItemSearchIndex()
{
    if (!m_hasItemSearchIndex)
        return;
    m_sinceItemsWritten.start();
    m_catchUpAsked = true;
    if (m_catchingUp)
        return;
    m_catchingUp = true;
    startDetached(catchingUp(weak_from_this()), makeLogger(QStringLiteral("POS Database")));
}

QCoro::Task<> POSDatabase::catchingUp(std::weak_ptr<POSDatabase> weak)
{
    // However the steps end, a later write starts them again.
    const auto ended = qScopeGuard([weak] {
        if (const std::shared_ptr<POSDatabase> database = weak.lock()) {
            database->m_catchingUp = false;
            database->m_merging = false;
        }
    });
    std::optional<POSItemSearchIndex::Reading> reading;
    for (;;) {
        QCoro::Task<CatchUpStep> stepping;
        {
            const std::shared_ptr<POSDatabase> database = weak.lock();
            if (!database)
                co_return;
            // What a write asks from now on, this step or a later one reads.
            database->m_catchUpAsked = false;
            database->m_merging = false;
            stepping = onPool(database->m_builder, [database = database.get(), reading] { return database->catchUpStep(reading); });
        }
        const CatchUpStep step = co_await std::move(stepping);
        reading = step.reading;
        bool readAgain = !step.done.finished;
        {
            const std::shared_ptr<POSDatabase> database = weak.lock();
            if (!database)
                co_return;
            database->m_itemSearchIndexProgress = reading ? progressOf(*reading) : 1.0;
            readAgain = readAgain || database->m_catchUpAsked;
            // Everything is read: what the writes added is merged once they have stopped for a while.
            database->m_merging = !readAgain;
        }
        if (step.madeWay)
            co_await QCoro::sleepFor(catchUpPause);
        if (readAgain)
            continue;
        for (;;) {
            qint64 wait = 0;
            {
                const std::shared_ptr<POSDatabase> database = weak.lock();
                if (!database || database->m_catchUpAsked)
                    break;
                wait = mergeAfterMillis - database->m_sinceItemsWritten.elapsed();
            }
            if (wait <= 0)
                break;
            co_await QCoro::sleepFor(std::chrono::milliseconds(wait));
        }
        QCoro::Task<CatchUpStep> merging;
        {
            const std::shared_ptr<POSDatabase> database = weak.lock();
            if (!database)
                co_return;
            if (database->m_catchUpAsked)
                continue;
            merging = onPool(database->m_builder, [database = database.get()] { return database->mergeStep(); });
        }
        const CatchUpStep merge = co_await std::move(merging);
        {
            const std::shared_ptr<POSDatabase> database = weak.lock();
            if (!database || (merge.done.finished && !database->m_catchUpAsked))
                co_return;
        }
        if (merge.madeWay)
            co_await QCoro::sleepFor(catchUpPause);
    }
}

SqlConnection &POSDatabase::builderConnection()
{
    if (!m_builderConnection) {
        m_builderConnection = std::make_unique<SqlConnection>(m_path, false);
        m_builderConnection->setCheckpointOnClose(false);
        POSDatabaseOpening::useDurableJournal(*m_builderConnection);
        sqlite3_busy_handler(m_builderConnection->handle().getHandle(), &POSDatabase::builderWaitsForLock, this);
    }
    return *m_builderConnection;
}

POSDatabase::CatchUpStep POSDatabase::catchUpStep(std::optional<POSItemSearchIndex::Reading> reading)
{
    SqlConnection &connection = builderConnection();
    CatchUpStep step;
    // Only an index that reads every item has progress to show: the few items writes noted are read
    // at once, and searches read them whole meanwhile.
    step.reading = reading ? reading : POSItemSearchIndex::readingEveryItem(connection);
    if (step.reading)
        m_itemSearchIndexProgress = progressOf(*step.reading);
    runStep(step, [&](const std::function<bool()> &enough) {
        step.done = POSItemSearchIndex::catchUp(connection, enough, catchUpCommitMillis, [&](qint64 itemsRead) {
            if (step.reading)
                m_itemSearchIndexProgress = progressOf({step.reading->read + itemsRead, step.reading->items});
        });
    });
    if (!POSItemSearchIndex::readsEveryItem(connection))
        step.reading.reset();
    else if (step.reading)
        step.reading->read += step.done.itemsRead;
    else
        step.reading = POSItemSearchIndex::readingEveryItem(connection);
    return step;
}

POSDatabase::CatchUpStep POSDatabase::mergeStep()
{
    SqlConnection &connection = builderConnection();
    CatchUpStep step;
    runStep(step, [&](const std::function<bool()> &enough) {
        step.done.finished = POSItemSearchIndex::merge(connection, enough, catchUpStepMillis);
    });
    return step;
}

void POSDatabase::runStep(CatchUpStep &step, const std::function<void(const std::function<bool()> &)> &work)
{
    const quint64 lockWaits = m_lockWaits;
    QElapsedTimer running;
    running.start();
    try {
        work([&] {
            step.madeWay = m_lockWaits != lockWaits;
            return step.madeWay || m_closing || running.elapsed() >= catchUpStepMillis;
        });
    } catch (const SQLite::Exception &error) {
        // A long write of the worker held the store: the next step tries again.
        if (error.getErrorCode() != SQLITE_BUSY || m_closing)
            throw;
        step.madeWay = true;
    }
}

POSShiftDAO &POSDatabase::shiftDAO()
{
    return dao<POSShiftDAO>();
}

POSShiftAmountDAO &POSDatabase::shiftAmountDAO()
{
    return dao<POSShiftAmountDAO>();
}

POSTransactionDAO &POSDatabase::transactionDAO()
{
    return dao<POSTransactionDAO>();
}

POSTransactionItemDAO &POSDatabase::transactionItemDAO()
{
    return dao<POSTransactionItemDAO>();
}

POSPaymentDAO &POSDatabase::paymentDAO()
{
    return dao<POSPaymentDAO>();
}

POSTranslationDAO &POSDatabase::translationDAO()
{
    return dao<POSTranslationDAO>();
}

POSPaymentEntryDAO &POSDatabase::paymentEntryDAO()
{
    return dao<POSPaymentEntryDAO>();
}

PosMasterDataLoadStateDao &POSDatabase::masterDataLoadStateDao()
{
    return dao<PosMasterDataLoadStateDao>();
}

POSItemDAO &POSDatabase::itemDAO()
{
    return dao<POSItemDAO>();
}

POSItemBatchDAO &POSDatabase::itemBatchDAO()
{
    return dao<POSItemBatchDAO>();
}

POSItemSerialDAO &POSDatabase::itemSerialDAO()
{
    return dao<POSItemSerialDAO>();
}

POSDrugItemActiveIngredientDAO &POSDatabase::drugItemActiveIngredientDAO()
{
    return dao<POSDrugItemActiveIngredientDAO>();
}

POSItemUnitOfMeasurementDAO &POSDatabase::itemUnitOfMeasurementDAO()
{
    return dao<POSItemUnitOfMeasurementDAO>();
}

DrugInfoDAO &POSDatabase::drugItemDAO()
{
    return dao<DrugInfoDAO>();
}

POSItemBarcodeDAO &POSDatabase::itemBarcodeDAO()
{
    return dao<POSItemBarcodeDAO>();
}

POSItemPriceDAO &POSDatabase::itemPriceDAO()
{
    return dao<POSItemPriceDAO>();
}

ItemTaxDAO &POSDatabase::itemTaxDAO()
{
    return dao<ItemTaxDAO>();
}

POSItemPictureDAO &POSDatabase::itemPictureDAO()
{
    return dao<POSItemPictureDAO>();
}

POSItemAttributeDAO &POSDatabase::itemAttributeDAO()
{
    return dao<POSItemAttributeDAO>();
}

POSItemAttributeValueDAO &POSDatabase::itemAttributeValueDAO()
{
    return dao<POSItemAttributeValueDAO>();
}

POSContractDAO &POSDatabase::contractDAO()
{
    return dao<POSContractDAO>();
}

POSContractorDAO &POSDatabase::contractorDAO()
{
    return dao<POSContractorDAO>();
}

POSTerritoryDAO &POSDatabase::territoryDAO()
{
    return dao<POSTerritoryDAO>();
}

POSCustomerTypeDAO &POSDatabase::customerTypeDAO()
{
    return dao<POSCustomerTypeDAO>();
}

POSCustomerGroupDAO &POSDatabase::customerGroupDAO()
{
    return dao<POSCustomerGroupDAO>();
}

POSItemGroupDAO &POSDatabase::itemGroupDAO()
{
    return dao<POSItemGroupDAO>();
}

AddressTypeDAO &POSDatabase::addressTypeDAO()
{
    return dao<AddressTypeDAO>();
}

POSCountryDAO &POSDatabase::countryDAO()
{
    return dao<POSCountryDAO>();
}

POSCityDAO &POSDatabase::cityDAO()
{
    return dao<POSCityDAO>();
}

POSAreaDAO &POSDatabase::areaDAO()
{
    return dao<POSAreaDAO>();
}

UnitOfMeasurementDAO &POSDatabase::uomDAO()
{
    return dao<UnitOfMeasurementDAO>();
}

POSDrugActiveIngredientDAO &POSDatabase::drugActiveIngredientDAO()
{
    return dao<POSDrugActiveIngredientDAO>();
}

POSCustomerDAO &POSDatabase::customerDAO()
{
    return dao<POSCustomerDAO>();
}

POSCustomerPhoneDAO &POSDatabase::customerPhoneDAO()
{
    return dao<POSCustomerPhoneDAO>();
}

POSCustomerEmailDAO &POSDatabase::customerEmailDAO()
{
    return dao<POSCustomerEmailDAO>();
}

CustomerAddressDAO &POSDatabase::customerAddressDAO()
{
    return dao<CustomerAddressDAO>();
}

POSProfileSettingsDAO &POSDatabase::profileDataDAO()
{
    return dao<POSProfileSettingsDAO>();
}

POSPaymentMethodDAO &POSDatabase::paymentMethodDAO()
{
    return dao<POSPaymentMethodDAO>();
}

POSItemGroupRestrictedReturnDAO &POSDatabase::restrictedItemDAO()
{
    return dao<POSItemGroupRestrictedReturnDAO>();
}

SalesTaxDAO &POSDatabase::salesTaxDAO()
{
    return dao<SalesTaxDAO>();
}

POSProfileItemGroupDAO &POSDatabase::posProfileItemGroupDAO()
{
    return dao<POSProfileItemGroupDAO>();
}

POSProfileCustomerGroupDAO &POSDatabase::posProfileCustomerGroupDAO()
{
    return dao<POSProfileCustomerGroupDAO>();
}
