#pragma once

#include "configuration/unauthorized_handler.h"
#include "controls/app_rounded_loading_button_controller.h"
#include "pos_v3/components/pos_selector_controller.h"
#include "pos_v3/master_data/master_data_controller.h"
#include "pos_v3/master_data/master_data_step.h"
#include "pos_v3/master_data/pos_cache_client.h"
#include "pos_v3/models/pos_client.h"
#include "pos_v3/models/pos_open_shift.h"
#include "pos_v3/shifts/pos_open_shift_state.h"
#include "screen_services.h"
#include "state_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class POSSessionManager;

// The shift-opening screen: the profiles to choose from, the opening amounts of the chosen one,
// and the opening itself with the readiness of the receipt renderer and the master-data download.
class POSOpenShiftController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StateModelBase *state READ state CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool isShiftOpened READ isShiftOpened NOTIFY changed)
    Q_PROPERTY(POSSelectorController *profileSelector READ profileSelector CONSTANT)
    Q_PROPERTY(QList<QObject *> openingAmounts READ openingAmounts NOTIFY selectedProfileChanged)
    Q_PROPERTY(MasterDataStep *rendererStep READ rendererStep CONSTANT)
    Q_PROPERTY(MasterDataController *masterData READ masterData NOTIFY masterDataChanged)
    Q_PROPERTY(AppRoundedLoadingButtonController *startButton READ startButton CONSTANT)

public:
    using State = StateModel<POSOpenShiftInitialState, POSProfilesSuccessState>;
    // The renderer's helper process, or none when receipts cannot be printed.
    using RendererCheck = std::function<std::optional<QString>()>;

    // The screen makes it with the services of the run and the signed-in user's session manager.
    explicit POSOpenShiftController(QObject *parent = nullptr);
    POSOpenShiftController(ScreenServices services, POSSessionManager *sessionManager, RendererCheck renderer,
                           MasterDataController::DeviceIdSource deviceId, QObject *parent = nullptr);

    [[nodiscard]] StateModelBase *state() const { return m_state; }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const QString &error() const { return m_error; }
    // Once the service opened the shift, retries go on with it and the profile can no longer change.
    [[nodiscard]] bool isShiftOpened() const { return m_openShift.has_value(); }
    [[nodiscard]] POSSelectorController *profileSelector() const { return m_profileSelector; }
    [[nodiscard]] QList<QObject *> openingAmounts() const;
    [[nodiscard]] MasterDataStep *rendererStep() const { return m_rendererStep; }
    [[nodiscard]] MasterDataController *masterData() const { return m_masterData; }
    [[nodiscard]] AppRoundedLoadingButtonController *startButton() const { return m_startButton; }
    [[nodiscard]] const std::optional<POSProfile> &selectedProfile() const { return m_selectedProfile; }

    // Loads the profiles; only while they are not shown yet.
    QCoro::Task<> getProfiles();
    Q_INVOKABLE void refresh();
    // The first reason the entries cannot open a shift, or none.
    [[nodiscard]] std::optional<QString> validate() const;
    // True when the receipt renderer is ready; its path is kept in the user's model.
    QCoro::Task<bool> downloadRequirements();
    // The action of "start_shift": true once the shift is open and its master data complete.
    QCoro::Task<bool> openShift();

signals:
    void changed();
    void selectedProfileChanged();
    void masterDataChanged();
    // A second after a successful opening: the screen closes with true.
    void finished();

private:
    // `text` stays shown under the form until the next step; `loading` false says it without the busy mark.
    void startLoading(const QString &text, bool loading = true);
    void stopLoading();
    void onProfileChosen();
    QCoro::Task<bool> ensureShiftOpened();
    QCoro::Task<bool> downloadMasterData(QString profileId);
    void showToast(const QString &text) const;

    ScreenServices m_services;
    UnauthorizedHandler m_policy;
    QPointer<POSSessionManager> m_sessionManager;
    RendererCheck m_renderer;
    MasterDataController::DeviceIdSource m_deviceId;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("POSOpenShiftController"));
    std::shared_ptr<const POSClient> m_client;
    std::shared_ptr<POSCacheClient> m_cache;
    State *m_state;
    bool m_isLoading = false;
    QString m_message;
    QString m_error;
    std::optional<POSProfile> m_selectedProfile;
    std::optional<POSOpenShift> m_openShift;
    POSSelectorController *m_profileSelector;
    MasterDataStep *m_rendererStep;
    MasterDataController *m_masterData = nullptr;
    AppRoundedLoadingButtonController *m_startButton;
};
