#pragma once

#include "pos_v3/database/pos_record_claims.h"
#include "pos_database.h"
#include "pos_v3/database/repositories/pos_customer_repository.h"
#include "pos_v3/database/repositories/pos_lookups_repository.h"
#include "pos_v3/database/repositories/pos_profile_setting_repository.h"
#include "pos_v3/database/repositories/pos_item_repository.h"
#include "pos_v3/database/repositories/pos_shift_repository.h"
#include "pos_v3/database/repositories/pos_transaction_repository.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

class PosMasterDataLoadStateDao;

// The point-of-sale module's way into the organisation's database: it names the file, opens it at
// schema version 15 once per process (however many callers ask at the same time, and again only
// once nothing holds the earlier open), keeps it in a process-wide cache and hands out what is
// built over it.
class POSDatabaseController
{
public:
    // Shows the open-failure dialog with the failure's text; the app wires it to its dialog service.
    using OpenFailureHandler = std::function<void(const QString &message)>;
    using UpgradeNoticeHandler = OpenFailureHandler;

    // The folder defaults to the application-support folder.
    explicit POSDatabaseController(QString organizationCode, QString folder = {});

    [[nodiscard]] QString dbName() const;
    [[nodiscard]] QString databasePath() const;
    // What of the store's records is in hand outside its sync, for the whole process.
    [[nodiscard]] std::shared_ptr<POSRecordClaims> recordClaims() const { return POSRecordClaims::of(databasePath()); }

    // The open database, from the cache or opened now; fails with a clear error when it cannot be opened.
    QCoro::Task<std::shared_ptr<POSDatabase>> database();

    // Repository factories of the store are built here over database(): each awaits it and answers a
    // new repository wired with the DAOs of that one database (database()->dao<...>()).
    QCoro::Task<std::unique_ptr<POSLookupsRepository>> getLookupsRepository();
    QCoro::Task<std::unique_ptr<POSCustomerRepository>> getCustomerRepository();
    QCoro::Task<std::unique_ptr<POSProfileSettingRepository>> getPOSProfileRepository();
    // The transaction and shift repositories keep the display language current when they are made.
    QCoro::Task<std::unique_ptr<POSTransactionRepository>> getPOSTransactionRepository();
    QCoro::Task<std::unique_ptr<POSShiftRepository>> getPOSShiftRepository();
    QCoro::Task<std::unique_ptr<POSItemRepository>> getPOSItemRepository();
    // The cursor DAO of the open database; holding it keeps that database alive.
    QCoro::Task<std::shared_ptr<PosMasterDataLoadStateDao>> getMasterDataLoadStateDao();

    // The display language under which titles are stored and read; fails when no language is set.
    [[nodiscard]] static QString languageKey();

    static void setOpenFailureHandler(OpenFailureHandler handler);
    // Tells the user that an upgrade left rows it could not keep in the backup copy it names.
    static void setUpgradeNoticeHandler(UpgradeNoticeHandler handler);

private:
    QString m_organizationCode;
    QString m_folder;
};
