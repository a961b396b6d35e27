#pragma once

#include "configuration/unauthorized_handler.h"
#include "pos_v3/master_data/master_data_step.h"
#include "pos_v3/master_data/pos_cache_client.h"
#include "pos_v3/models/pos_client.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// Runs the download of a profile's master data for its dialog: items, item prices, the profile,
// customers, one after the other. A step that fails does not stop the ones after it; the next
// download goes on from the stored page ids.
class MasterDataController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The master-data dialog is given its controller")
    Q_PROPERTY(bool finished READ finished NOTIFY finishedChanged)
    Q_PROPERTY(MasterDataStep *itemStep READ itemStep CONSTANT)
    Q_PROPERTY(MasterDataStep *itemPriceStep READ itemPriceStep CONSTANT)
    Q_PROPERTY(MasterDataStep *profileStep READ profileStep CONSTANT)
    Q_PROPERTY(MasterDataStep *customerStep READ customerStep CONSTANT)

public:
    using DeviceIdSource = std::function<QCoro::Task<QString>()>;

    MasterDataController(QString profileId, std::shared_ptr<const POSClient> client, std::shared_ptr<POSCacheClient> cache,
                         UnauthorizedHandler policy, DeviceIdSource deviceId, QObject *parent = nullptr);

    [[nodiscard]] bool finished() const { return m_finished; }
    [[nodiscard]] MasterDataStep *itemStep() const { return m_itemStep; }
    [[nodiscard]] MasterDataStep *itemPriceStep() const { return m_itemPriceStep; }
    [[nodiscard]] MasterDataStep *profileStep() const { return m_profileStep; }
    [[nodiscard]] MasterDataStep *customerStep() const { return m_customerStep; }

    // Waits while another download of the same profile and store runs, then runs the steps.
    QCoro::Task<> load();

    // Shows the download dialog (only its "ok" closes it) and completes when it has been closed.
    static QCoro::Task<> showMasterDataLoader(QString profileId, std::shared_ptr<const POSClient> client,
                                              std::shared_ptr<POSCacheClient> cache, UnauthorizedHandler policy);

signals:
    void finishedChanged();

private:
    MasterDataStep *pagedStep(const QString &titleKey,
                              QCoro::Task<std::optional<QString>> (*loader)(POSCacheClient &, const POSClient &, UnauthorizedHandler,
                                                                            std::function<void(qint64)>, QString));
    QCoro::Task<std::optional<QString>> loadProfile();

    QString m_profileId;
    std::shared_ptr<const POSClient> m_client;
    std::shared_ptr<POSCacheClient> m_cache;
    UnauthorizedHandler m_policy;
    DeviceIdSource m_deviceId;
    bool m_finished = false;
    MasterDataStep *m_itemStep = nullptr;
    MasterDataStep *m_itemPriceStep = nullptr;
    MasterDataStep *m_profileStep = nullptr;
    MasterDataStep *m_customerStep = nullptr;
};
