#pragma once

#include "pos_v3/models/pos_profile_data.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class POSCacheClient;
class POSClient;
class POSTransactionsController;
class POSTransactionsInitialState;

// The sales controller's loading: the profile and the customers from the store into the sale on
// screen, and a download of the master data on the cashier's word.
class POSSaleLoader : public QObject
{
    Q_OBJECT

public:
    explicit POSSaleLoader(POSTransactionsController &sales);
    ~POSSaleLoader() override;

    // Why the profile cannot carry a sale; none when it can.
    [[nodiscard]] static std::optional<QString> validateMasterData(const POSProfileData &profile);
    QCoro::Task<> loadMasterDataFromCache();
    QCoro::Task<> reloadMasterData();
    [[nodiscard]] const std::optional<QString> &deviceName() const { return m_deviceName; }

private:
    QCoro::Task<bool> loadProfile();
    QCoro::Task<> showLoaded();
    void setInitialSelections();

    POSTransactionsController &m_sales;
    std::shared_ptr<POSClient> m_posClient;
    std::shared_ptr<POSCacheClient> m_cacheClient;
    std::optional<QString> m_deviceName;
};
