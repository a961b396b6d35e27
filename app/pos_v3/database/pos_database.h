#pragma once

#include "pos_database_opening.h"
#include "pos_item_search_index.h"
#include "pos_item_search_marks.h"
#include "sql_connection.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFuture>
#include <QPromise>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

class POSDao;
class POSShiftDAO;
class POSShiftAmountDAO;
class POSTransactionDAO;
class POSTransactionItemDAO;
class POSPaymentDAO;
class POSTranslationDAO;
class POSPaymentEntryDAO;
class PosMasterDataLoadStateDao;
class POSItemDAO;
class POSItemBatchDAO;
class POSItemSerialDAO;
class POSDrugItemActiveIngredientDAO;
class POSItemUnitOfMeasurementDAO;
class DrugInfoDAO;
class POSItemBarcodeDAO;
class POSItemPriceDAO;
class ItemTaxDAO;
class POSContractDAO;
class POSContractorDAO;
class POSItemAttributeDAO;
class POSItemAttributeValueDAO;
class POSItemPictureDAO;
class POSTerritoryDAO;
class POSCustomerTypeDAO;
class POSCustomerGroupDAO;
class POSItemGroupDAO;
class AddressTypeDAO;
class POSCountryDAO;
class POSCityDAO;
class POSAreaDAO;
class UnitOfMeasurementDAO;
class POSDrugActiveIngredientDAO;
class POSCustomerDAO;
class POSCustomerPhoneDAO;
class POSCustomerEmailDAO;
class CustomerAddressDAO;
class POSProfileSettingsDAO;
class POSPaymentMethodDAO;
class POSItemGroupRestrictedReturnDAO;
class SalesTaxDAO;
class POSProfileItemGroupDAO;
class POSProfileCustomerGroupDAO;

// The organisation's open point-of-sale database: one connection, used only on its own worker
// thread, where every statement runs in the order it was issued; results come back as tasks
// awaited on the calling thread. DAOs are made on first use and kept for the database's life. The
// item search index catches up on a second connection and thread of its own.
class POSDatabase : public std::enable_shared_from_this<POSDatabase>
{
public:
    static constexpr int schemaVersion = 15;

    // Opens or creates the file at schema version 15, upgrading an older one in one transaction.
    // A file it cannot use safely is refused with a POSStoreOpenError and left as it was.
    static QCoro::Task<std::shared_ptr<POSDatabase>> open(const QString &path);

    ~POSDatabase();
    POSDatabase(const POSDatabase &) = delete;
    POSDatabase &operator=(const POSDatabase &) = delete;

    [[nodiscard]] const QString &path() const { return m_path; }
    // Set when this open upgraded an older file.
    [[nodiscard]] const std::optional<POSUpgradeReport> &upgradeReport() const { return m_upgradeReport; }
    // Whether the item search can look its texts up in its index (POSItemSearchIndex).
    [[nodiscard]] bool hasItemSearchIndex() const { return m_hasItemSearchIndex; }
    // How far a new item search index has read every item (as after an older version's store
    // opened), from 0 to 1; 1 whenever it is not reading every item. It moves as what was read is
    // committed, so searches find every item up to there. Below 1 a search reads the items the index
    // does not hold only for a while, and may miss some of them.
    [[nodiscard]] double itemSearchIndexProgress() const { return m_itemSearchIndexProgress; }
    // Has the item search index read what it does not hold yet (what writes noted since, or every
    // item of a store just opened without it), in the background, a step at a time: a step ends as
    // soon as a write of the worker waits for it. A catch-up already on its way takes it along. Once
    // item writes have stopped for a while, it merges what they added to the index.
    void catchUpItemSearchIndex();
    // Whether that catch-up is on its way, reading or clearing an earlier form of the index; and
    // whether it is merging, or waiting for the writes to stop to do so.
    [[nodiscard]] bool isCatchingUpItemSearchIndex() const { return m_catchingUp && !m_merging; }
    [[nodiscard]] bool isMergingItemSearchIndex() const { return m_catchingUp && m_merging; }

    // Where the pages of recent item searches ended; only for work on the worker thread.
    [[nodiscard]] POSItemSearchMarks &itemSearchMarks() { return m_itemSearchMarks; }

    // Runs work on the worker thread with the connection; exceptions reach the awaiting caller.
    template<typename Work, typename Result = std::invoke_result_t<Work &, SqlConnection &>>
    QCoro::Task<Result> run(Work work)
    {
        return onWorker([this, work = std::move(work)]() mutable { return work(*m_connection); });
    }

    // All-or-nothing work: one database transaction on the worker, committed when the body returns,
    // rolled back when it throws. Nothing else runs on the connection while it is open.
    template<typename Body>
    auto transaction(Body body)
    {
        return run([body = std::move(body)](SqlConnection &connection) mutable {
            return connection.transaction(body);
        });
    }

    // Named DAO getters: each DAO lives in daos/, in its own file named after it, and its getter
    // here is defined in pos_database.cpp as dao<ThatDAO>().
    POSShiftDAO &shiftDAO();
    POSShiftAmountDAO &shiftAmountDAO();
    POSTransactionDAO &transactionDAO();
    POSTransactionItemDAO &transactionItemDAO();
    POSPaymentDAO &paymentDAO();
    POSTranslationDAO &translationDAO();
    POSPaymentEntryDAO &paymentEntryDAO();
    PosMasterDataLoadStateDao &masterDataLoadStateDao();
    POSItemDAO &itemDAO();
    POSItemBatchDAO &itemBatchDAO();
    POSItemSerialDAO &itemSerialDAO();
    POSDrugItemActiveIngredientDAO &drugItemActiveIngredientDAO();
    POSItemUnitOfMeasurementDAO &itemUnitOfMeasurementDAO();
    DrugInfoDAO &drugItemDAO();
    POSItemBarcodeDAO &itemBarcodeDAO();
    POSItemPriceDAO &itemPriceDAO();
    ItemTaxDAO &itemTaxDAO();
    POSItemPictureDAO &itemPictureDAO();
    POSItemAttributeDAO &itemAttributeDAO();
    POSItemAttributeValueDAO &itemAttributeValueDAO();
    POSContractDAO &contractDAO();
    POSContractorDAO &contractorDAO();
    POSTerritoryDAO &territoryDAO();
    POSCustomerTypeDAO &customerTypeDAO();
    POSCustomerGroupDAO &customerGroupDAO();
    POSItemGroupDAO &itemGroupDAO();
    AddressTypeDAO &addressTypeDAO();
    POSCountryDAO &countryDAO();
    POSCityDAO &cityDAO();
    POSAreaDAO &areaDAO();
    UnitOfMeasurementDAO &uomDAO();
    POSDrugActiveIngredientDAO &drugActiveIngredientDAO();
    POSCustomerDAO &customerDAO();
    POSCustomerPhoneDAO &customerPhoneDAO();
    POSCustomerEmailDAO &customerEmailDAO();
    CustomerAddressDAO &customerAddressDAO();
    POSProfileSettingsDAO &profileDataDAO();
    POSPaymentMethodDAO &paymentMethodDAO();
    POSItemGroupRestrictedReturnDAO &restrictedItemDAO();
    SalesTaxDAO &salesTaxDAO();
    POSProfileItemGroupDAO &posProfileItemGroupDAO();
    POSProfileCustomerGroupDAO &posProfileCustomerGroupDAO();

    // The DAO of a given class over this database, made on first use.
    template<typename Dao>
    Dao &dao()
    {
        auto &slot = m_daos[std::type_index(typeid(Dao))];
        if (!slot)
            slot = std::make_unique<Dao>(*this);
        return static_cast<Dao &>(*slot);
    }

private:
    explicit POSDatabase(QString path);

    // The steps of catchUpItemSearchIndex(), until nothing is left or the database goes.
    static QCoro::Task<> catchingUp(std::weak_ptr<POSDatabase> weak);
    struct CatchUpStep
    {
        POSItemSearchIndex::CatchUp done;
        // Whether it ended to make way for a write.
        bool madeWay = false;
        // While the index reads every item: how far it has come, after the step.
        std::optional<POSItemSearchIndex::Reading> reading;
    };
    // One step on the builder's connection, until a write of the worker waits for it, the database
    // closes or its time is up; the progress moves with every commit. `reading` is how far an index
    // reading every item had come after the step before, counted anew when not known.
    CatchUpStep catchUpStep(std::optional<POSItemSearchIndex::Reading> reading);
    // One step of merging what writes added to the index, ending the same way.
    CatchUpStep mergeStep();
    // Runs a step's work with the test that ends it (a write waiting, the database closing, the
    // step's time up); a worker's long write holding the store ends the step too.
    void runStep(CatchUpStep &step, const std::function<void(const std::function<bool()> &enough)> &work);
    // The builder's connection, opened on its first step.
    SqlConnection &builderConnection();

    // Failures travel beside the future rather than through it, so every one reaches the awaiter as thrown.
    template<typename Work, typename Result = std::invoke_result_t<Work &>>
    static QCoro::Task<Result> onPool(QThreadPool &pool, Work work)
    {
        struct Outcome
        {
            std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value{};
            std::exception_ptr error;
        };
        auto outcome = std::make_shared<Outcome>();
        auto done = std::make_shared<QPromise<void>>();
        QFuture<void> finished = done->future();
        done->start();
        pool.start([outcome, done, work = std::move(work)]() mutable {
            try {
                if constexpr (std::is_void_v<Result>)
                    work();
                else
                    outcome->value.emplace(work());
            } catch (...) {
                outcome->error = std::current_exception();
            }
            done->finish();
        });
        co_await finished;
        if (outcome->error)
            std::rethrow_exception(outcome->error);
        if constexpr (!std::is_void_v<Result>)
            co_return std::move(*outcome->value);
    }
    template<typename Work>
    auto onWorker(Work work)
    {
        return onPool(m_worker, std::move(work));
    }
    // The worker's connection waits for a lock the builder holds a millisecond at a time, up to the
    // store's busy timeout, and counts its waits: the builder commits as soon as it sees one.
    static int waitForLock(void *database, int attempt);
    // The builder's connection waits the same way, but no longer once the database closes.
    static int builderWaitsForLock(void *database, int attempt);

    QString m_path;
    std::optional<POSUpgradeReport> m_upgradeReport;
    bool m_hasItemSearchIndex = false;
    // How often the worker's connection waited for a lock.
    std::atomic<quint64> m_lockWaits = 0;
    std::atomic<bool> m_closing = false;
    std::atomic<double> m_itemSearchIndexProgress = 1;
    // Whether a catch-up is on its way, and whether a write asked for one since its last step began;
    // read and written on the calling thread only.
    bool m_catchingUp = false;
    bool m_merging = false;
    bool m_catchUpAsked = false;
    // Since the last write of items asked for a catch-up.
    QElapsedTimer m_sinceItemsWritten;
    QThreadPool m_worker;
    std::unique_ptr<SqlConnection> m_connection;
    POSItemSearchMarks m_itemSearchMarks;
    // The item search index's catch-up runs on a thread and a connection of its own, so that the
    // worker's reads never wait for it: it only writes the index, and a write of the worker waits
    // for one slice of it and its commit. The connection opens the file only as it is.
    QThreadPool m_builder;
    std::unique_ptr<SqlConnection> m_builderConnection;
    std::unordered_map<std::type_index, std::unique_ptr<POSDao>> m_daos;
};
