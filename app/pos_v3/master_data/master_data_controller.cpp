/*
 * Downloads a profile's master data in four steps and shows them in a dialog. The constructor
 * builds the steps; load() takes the download lock for the profile's key and runs them in order,
 * and each step calls back into a paged loader or loadProfile(). Both store what they fetch
 * through the shared cache client. What goes wrong inside a step ends as that step's error text,
 * so load() goes on to the next one.
 */
#include "master_data_controller.h"

#include "app_localizations.h"
#include "controls/app_dialog_service.h"
#include "controls/device_helper.h"
#include "pos_v3/master_data/master_data_download_lock.h"
#include "pos_v3/master_data/master_data_loaders.h"

#include <QPointer>

#include <array>

#include <stdexcept>

MasterDataController::MasterDataController(QString profileId, std::shared_ptr<const POSClient> client,
                                           std::shared_ptr<POSCacheClient> cache, UnauthorizedHandler policy,
                                           DeviceIdSource deviceId, QObject *parent)
    : QObject(parent), m_profileId(std::move(profileId)), m_client(std::move(client)), m_cache(std::move(cache)),
      m_policy(std::move(policy)), m_deviceId(std::move(deviceId))
{
    m_itemStep = pagedStep(QStringLiteral("loading_item_data"), &MasterDataLoaders::loadMasterItemData);
    m_itemPriceStep = pagedStep(QStringLiteral("loading_item_prices"), &MasterDataLoaders::loadMasterItemPrice);
    // The profile comes in a single reply with no count of items left, so the step is built
    // without progress updates and its indicator stays indeterminate.
    m_profileStep = new MasterDataStep(
        AppLocalizations::text(QStringLiteral("loading_profile_data")), [this](MasterDataStep &) { return loadProfile(); },
        false, this);
    m_customerStep = pagedStep(QStringLiteral("loading_customer_data"), &MasterDataLoaders::loadMasterCustomerData);
}

MasterDataStep *MasterDataController::pagedStep(
    const QString &titleKey, QCoro::Task<std::optional<QString>> (*loader)(POSCacheClient &, const POSClient &, UnauthorizedHandler,
                                                                           std::function<void(qint64)>, QString))
{
    auto action = [this, loader](MasterDataStep &step) {
        // The first count of items left is the whole of this run.
        auto denominator = std::make_shared<std::optional<qint64>>();
        // The loader keeps the callback across its requests, so the step is held by a guarded
        // pointer and a late report to a deleted step does nothing.
        QPointer<MasterDataStep> target(&step);
        auto progress = [denominator, target](qint64 numLeft) {
            // The shared pointer lets copies of the callback use one denominator. A first count of
            // 400 gives 1 - 400/400 = 0, and a later 100 gives 1 - 100/400 = 0.75. A first count
            // of 0 is replaced by 1, which avoids 0/0 and shows a full bar.
            if (!*denominator)
                *denominator = numLeft == 0 ? 1 : numLeft;
            if (target)
                target->setProgress(1.0 - static_cast<double>(numLeft) / static_cast<double>(**denominator));
        };
        return loader(*m_cache, *m_client, m_policy, progress, m_profileId);
    };
    return new MasterDataStep(AppLocalizations::text(titleKey), action, true, this);
}

QCoro::Task<std::optional<QString>> MasterDataController::loadProfile()
{
    // Copied into the coroutine's frame because the controller may be gone after an await; no
    // member is read once the device id has been asked for.
    const std::shared_ptr<const POSClient> client = m_client;
    const std::shared_ptr<POSCacheClient> cache = m_cache;
    const UnauthorizedHandler policy = m_policy;
    const QString profileId = m_profileId;
    const QString deviceId = co_await m_deviceId();
    QCoro::Task<ApiResult<POSMasterDataOutputModel>> call = policy.callApi(client->getMasterData(deviceId, profileId));
    const ApiResult<POSMasterDataOutputModel> result = co_await std::move(call);
    if (!result.isSuccess)
        co_return MasterDataLoaders::failureText(result.error);
    // Thrown rather than returned as text: the step that runs this logs it and shows the
    // translated server error.
    if (!result.data)
        throw std::runtime_error("The profile's master data answered without its record");
    co_return co_await cache->setMasterDataToCache(profileId, *result.data);
}

QCoro::Task<> MasterDataController::load()
{
    QPointer<MasterDataController> guard(this);
    // The lease lives until this coroutine ends, so the lock covers all four steps and is also
    // given back on the early return.
    const MasterDataDownloadLock::Lease lease = co_await MasterDataDownloadLock::acquire(m_cache->downloadKey(m_profileId));
    const std::array<MasterDataStep *, 4> steps{m_itemStep, m_itemPriceStep, m_profileStep, m_customerStep};
    for (MasterDataStep *step : steps) {
        QCoro::Task<bool> run = step->run();
        co_await std::move(run);
        // A failed step leaves the later ones to run: each stores what it can on its own.
        if (!guard)
            co_return;
    }
    // Finished means that the steps have ended, not that they succeeded; each step's own state
    // tells that.
    m_finished = true;
    emit finishedChanged();
}

QCoro::Task<> MasterDataController::showMasterDataLoader(QString profileId, std::shared_ptr<const POSClient> client,
                                                        std::shared_ptr<POSCacheClient> cache, UnauthorizedHandler policy)
{
    auto controller = std::make_unique<MasterDataController>(std::move(profileId), std::move(client), std::move(cache),
                                                             std::move(policy), &DeviceHelper::getDeviceId);
    // A QCoro task starts when it is called, so the download is already under way while the dialog
    // opens. The controller is owned by this frame and the dialog gets only a raw pointer, so both
    // tasks must be awaited before it returns.
    QCoro::Task<> loading = controller->load();
    const QVariantMap properties{{QStringLiteral("controller"), QVariant::fromValue(controller.get())}};
    const QUrl view(QStringLiteral("qrc:/Vendora/pos_v3/master_data/MasterDataLoader.qml"));
    QCoro::Task<QVariant> dialog = AppDialogService::current()->showDialog(view, properties, false);
    co_await std::move(dialog);
    // The dialog only closes once the steps have ended.
    co_await std::move(loading);
}
