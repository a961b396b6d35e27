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

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QScopeGuard>

namespace {

// How long a step of the item search index's catch-up runs while nothing else waits.
constexpr qint64 catchUpStepMillis = 2000;
// How often the catch-up commits: often while other work comes (what that waits for at a commit is
// short), seldom once the worker has been left to it a while (fewer, longer commits cost less).
constexpr qint64 busyCommitMillis = 25;
// How long the catch-up leaves the worker to others after it made way for them: a search or a sale
// is a few statements one after the other, which need not each wait for a step.
constexpr auto catchUpPause = std::chrono::milliseconds(20);

} // namespace

POSDatabase::POSDatabase(QString path) : m_path(std::move(path))
{
    // One thread that never expires: the connection belongs to it.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
}

POSDatabase::~POSDatabase()
{
    m_closing = true;
    m_daos.clear();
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
        if (database->m_hasItemSearchIndex && !POSItemSearchIndex::isComplete(*connection))
            database->m_itemSearchIndexProgress = 0;
        useDurableJournal(*connection);
        connection->setCheckpointOnClose(true);
        database->m_connection = std::move(connection);
    });
    database->catchUpItemSearchIndex();
    co_return database;
}

void POSDatabase::catchUpItemSearchIndex()
{
    if (!m_hasItemSearchIndex)
        return;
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
        if (const std::shared_ptr<POSDatabase> database = weak.lock())
            database->m_catchingUp = false;
    });
    struct Step
    {
        POSItemSearchIndex::CatchUp done;
        bool complete = false;
        // Whether it ended to make way for other work.
        bool madeWay = false;
        // Before the first step: how much the index has to read.
        qint64 toRead = 0;
    };
    qint64 toRead = 0;
    qint64 read = 0;
    qint64 commitMillis = busyCommitMillis;
    for (bool first = true;; first = false) {
        QCoro::Task<Step> stepping;
        {
            const std::shared_ptr<POSDatabase> database = weak.lock();
            if (!database)
                co_return;
            // What a write asks from now on, this step or a later one reads.
            database->m_catchUpAsked = false;
            stepping = database->run([database = database.get(), first, commitMillis](SqlConnection &connection) {
                Step step;
                if (first)
                    step.toRead = POSItemSearchIndex::itemsToRead(connection);
                QElapsedTimer running;
                running.start();
                step.done = POSItemSearchIndex::catchUp(
                    connection,
                    [database, &running, &step] {
                        step.madeWay = database->m_waiting > 0;
                        return step.madeWay || database->m_closing || running.elapsed() >= catchUpStepMillis;
                    },
                    commitMillis);
                step.complete = POSItemSearchIndex::isComplete(connection);
                return step;
            });
        }
        const Step step = co_await std::move(stepping);
        if (first)
            toRead = step.toRead;
        read += step.done.itemsRead;
        const std::shared_ptr<POSDatabase> database = weak.lock();
        if (!database)
            co_return;
        database->m_itemSearchIndexProgress = step.complete ? 1.0 : std::min(0.99, double(read) / double(std::max<qint64>(toRead, 1)));
        if (step.done.finished && !database->m_catchUpAsked)
            co_return;
        commitMillis = step.madeWay ? busyCommitMillis : std::min(2 * commitMillis, catchUpStepMillis);
        if (step.madeWay)
            co_await QCoro::sleepFor(catchUpPause);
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
