#pragma once

#include "pos_v3/database/pos_database_controller.h"
#include "pos_v3/models/master_customer_data_out.h"
#include "pos_v3/models/master_item_data_out.h"
#include "pos_v3/models/pos_master_data_output_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Writes a profile's downloaded master data into the organisation's store and keeps, per profile,
// where each paged download goes on next. It never reads master data back.
class POSCacheClient
{
public:
    explicit POSCacheClient(POSDatabaseController databaseController) : m_databaseController(std::move(databaseController)) {}

    // Lookups, then profile settings (with the cash customer), batches and serials. A reply without
    // a print format throws after its lookups are stored. Answers no error when it completes.
    QCoro::Task<std::optional<QString>> setMasterDataToCache(QString profileId, POSMasterDataOutputModel reply);
    QCoro::Task<> setMasterItemDataToCache(QList<ItemOut> items);
    QCoro::Task<> setMasterItemPriceToCache(QList<ItemPriceOut> prices);
    // A customer's offline unpaid amount becomes the service's figure plus what the till's unsent
    // sales leave unpaid, so the offline credit check never counts less than is owed.
    QCoro::Task<> setMasterCustomerDataToCache(QList<CustomerOut> customers);

    // Names one profile of one store, for keeping its downloads apart.
    [[nodiscard]] QString downloadKey(const QString &profileId) const
    {
        return m_databaseController.databasePath() + QLatin1Char('|') + profileId;
    }

    QCoro::Task<std::optional<QString>> getNextItemPageId(QString profileId);
    QCoro::Task<> setNextItemPageId(QString profileId, QString pageId);
    QCoro::Task<std::optional<QString>> getNextItemPricePageId(QString profileId);
    QCoro::Task<> setNextItemPricePageId(QString profileId, QString pageId);
    QCoro::Task<std::optional<QString>> getNextCustomerPageId(QString profileId);
    QCoro::Task<> setNextCustomerPageId(QString profileId, QString pageId);

private:
    QCoro::Task<> saveLookups(POSMasterDataOutputModel reply);
    QCoro::Task<> saveProfile(QString profileId, POSMasterDataOutputModel reply);
    QCoro::Task<> saveBatches(QList<POSBatchOutputModel> batches);
    QCoro::Task<> saveSerials(QList<POSSerialOutputModel> serials);
    // Turns each downloaded value into its record and stores them all with one save.
    template<typename Repository, typename Record, typename Value, typename Convert>
    QCoro::Task<> saveConverted(QList<Value> values, Convert convert,
                                QCoro::Task<std::unique_ptr<Repository>> (POSDatabaseController::*repository)(),
                                QCoro::Task<> (Repository::*save)(QList<Record>));

    POSDatabaseController m_databaseController;
};
