/*
 * Takes a cashier from choosing a profile to an open shift with its master data loaded. refresh()
 * fills the selector and moves the state on; the start button then runs openShift(), which goes
 * through the entries, the receipt renderer, the shift and the downloads in that order and stops
 * at the first that fails. m_openShift is the memory between presses: once it is set, a retry
 * passes over the opening. The object may be destroyed while a coroutine waits, so members are
 * touched after a wait only behind a QPointer guard.
 */
#include "pos_open_shift_controller.h"

#include "app_localizations.h"
#include "app_model.h"
#include "configuration/detached_task.h"
#include "configuration/policy_presenter.h"
#include "configuration/service_configuration.h"
#include "controls/device_helper.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/helpers/headless_browser.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "pos_v3/master_data/master_data_loaders.h"

#include <QDateTime>
#include <QTimer>

#include <array>
#include <exception>
#include <stdexcept>

namespace {

QString text(const char *key)
{
    return AppLocalizations::text(QString::fromLatin1(key));
}

// A missing id or title becomes an empty string here. The id is the only link back to the profile:
// onProfileChosen looks the profile up by it.
QVariantList selectorItems(const QList<POSProfile> &profiles)
{
    QVariantList items;
    for (const POSProfile &profile : profiles)
        items << QVariantMap{{QStringLiteral("id"), profile.id.value_or(QString())},
                             {QStringLiteral("title"), profile.title.value_or(QString())}};
    return items;
}

} // namespace

POSOpenShiftController::POSOpenShiftController(QObject *parent)
    : POSOpenShiftController(ScreenServices::current(), ScreenServices::current().posSessionManager(),
                             &HeadlessBrowser::helperProcessPath, &DeviceHelper::getDeviceId, parent)
{
}

// Members are initialised in the order of the header, not of this list: m_logger has its default
// there and stands before m_client and m_state, which both receive it. Without a session manager
// there is no cache, and openShift() returns false.
POSOpenShiftController::POSOpenShiftController(ScreenServices services, POSSessionManager *sessionManager,
                                               RendererCheck renderer, MasterDataController::DeviceIdSource deviceId,
                                               QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_policy(m_services.errorPolicy()),
      m_sessionManager(sessionManager), m_renderer(std::move(renderer)), m_deviceId(std::move(deviceId)),
      m_client(std::make_shared<const POSClient>(m_logger, m_services.model())),
      m_cache(sessionManager ? std::make_shared<POSCacheClient>(sessionManager->databaseController()) : nullptr),
      m_state(new State(m_logger, POSOpenShiftInitialState{}, this)),
      m_profileSelector(new POSSelectorController(this)),
      m_rendererStep(new MasterDataStep(
          text("preparing_receipt_printer"),
          [this](MasterDataStep &step) -> QCoro::Task<std::optional<QString>> {
              // A returned text means failure and none means success. A renderer function that is
              // not set counts the same as a path not found.
              const std::optional<QString> path = m_renderer ? m_renderer() : std::nullopt;
              if (!path)
                  co_return text("receipt_printer_missing");
              m_logger.info(QStringLiteral("Receipt renderer: ") + *path);
              m_services.model().updateBrowserExecPath(*path);
              step.setProgress(1.0);
              co_return std::nullopt;
          },
          true, this)),
      m_startButton(new AppRoundedLoadingButtonController([this] { return openShift(); }, this))
{
    connect(m_profileSelector, &POSSelectorController::selectedItemChanged, this, &POSOpenShiftController::onProfileChosen);
}

QList<QObject *> POSOpenShiftController::openingAmounts() const
{
    QList<QObject *> amounts;
    if (m_selectedProfile) {
        // The pointers are borrowed from the selected profile's smart pointers, so a reader has to
        // fetch the list again after selectedProfileChanged and not keep the old one.
        for (const auto &amount : m_selectedProfile->shiftAmounts)
            amounts << amount.get();
    }
    return amounts;
}

void POSOpenShiftController::refresh()
{
    startDetached(getProfiles(), m_logger);
}

QCoro::Task<> POSOpenShiftController::getProfiles()
{
    // The state leaves the initial one only after a success, so a failed load can be tried again,
    // while a call during a running load or after a success does nothing.
    if (!m_state->is<POSOpenShiftInitialState>() || m_isLoading)
        co_return;
    const QPointer<POSOpenShiftController> guard(this);
    m_error.clear();
    startLoading(text("loading"));
    QCoro::Task<std::optional<ApiResult<POSProfileListOutputModel>>> call = m_policy.call(m_client->getProfiles());
    const std::optional<ApiResult<POSProfileListOutputModel>> result = co_await std::move(call);
    if (!guard)
        co_return;
    stopLoading();
    QList<POSProfile> profiles;
    try {
        if (!result || !result->isSuccess || !result->data) {
            m_error = MasterDataLoaders::failureText(result ? result->error : std::nullopt);
            emit changed();
            co_return;
        }
        profiles = result->data->toDomainModel();
    } catch (const std::invalid_argument &failure) {
        m_logger.error(QStringLiteral("The profiles cannot be used: ") + QString::fromUtf8(failure.what()));
        m_error = text("server_error");
        emit changed();
        co_return;
    }
    // Filled before the state changes: the list is moved away on the next line, and a selection
    // signal sent from here is ignored by onProfileChosen, which needs the success state.
    m_profileSelector->setItems(selectorItems(profiles));
    m_state->setState(POSProfilesSuccessState{std::move(profiles)});
}

void POSOpenShiftController::onProfileChosen()
{
    const auto *success = std::get_if<POSProfilesSuccessState>(&m_state->state());
    if (!success || m_openShift)
        return;
    const QString chosenId = m_profileSelector->selectedItem().value(QStringLiteral("id")).toString();
    m_selectedProfile.reset();
    for (const POSProfile &profile : success->profiles) {
        // A profile without an id never equals the chosen string, even an empty one, so it is
        // listed but cannot be selected. If two share an id, the later one wins.
        if (m_profileSelector->hasSelection() && profile.id == chosenId)
            m_selectedProfile = profile;
    }
    emit selectedProfileChanged();
}

std::optional<QString> POSOpenShiftController::validate() const
{
    if (!m_selectedProfile)
        return text("select_profile_first");
    // An emptied or unreadable field holds minus infinity.
    for (const auto &amount : m_selectedProfile->shiftAmounts) {
        // Zero passes, so amounts of 0 and 50 are accepted while 50 and -5 are not.
        if (amount->openingAmount() < 0)
            return text("invalid_amount");
    }
    return std::nullopt;
}

QCoro::Task<bool> POSOpenShiftController::downloadRequirements()
{
    QCoro::Task<bool> check = m_rendererStep->run();
    co_return co_await std::move(check);
}

QCoro::Task<bool> POSOpenShiftController::openShift()
{
    if (!m_state->is<POSProfilesSuccessState>() || !m_sessionManager)
        co_return false;
    if (const std::optional<QString> invalid = validate()) {
        showToast(*invalid);
        co_return false;
    }
    // The renderer is checked before the service is asked, so a till without one opens no shift.
    const QPointer<POSOpenShiftController> guard(this);
    QCoro::Task<bool> requirements = downloadRequirements();
    if (!co_await std::move(requirements) || !guard)
        co_return false;
    try {
        QCoro::Task<bool> opening = ensureShiftOpened();
        if (!co_await std::move(opening) || !guard)
            co_return false;
        // The id comes from the open shift, not from the selection: a shift found in the store may
        // have been opened with another profile than the one chosen now.
        QCoro::Task<bool> download = downloadMasterData(*m_openShift->profile.id);
        if (!co_await std::move(download) || !guard)
            co_return false;
    } catch (...) {
        // Without this the busy mark would stay after an exception from the opening or the
        // download. The exception itself goes on to the caller.
        if (guard)
            stopLoading();
        throw;
    }
    QTimer::singleShot(1000, this, &POSOpenShiftController::finished);
    co_return true;
}

QCoro::Task<bool> POSOpenShiftController::ensureShiftOpened()
{
    if (m_openShift)
        co_return true;
    const QPointer<POSOpenShiftController> guard(this);
    const QString userId = m_services.model().userId();
    POSDatabaseController store = m_sessionManager->databaseController();
    const std::unique_ptr<POSShiftRepository> shifts = co_await store.getPOSShiftRepository();
    // A shift this user opened before and whose downloads did not finish is the one to go on with.
    std::optional<POSOpenShift> shift = co_await shifts->getOpenShift(userId);
    if (!guard || !m_sessionManager)
        co_return false;
    if (!shift) {
        startLoading(text("open_shift_loading"));
        const POSOpenShiftInputModel input = POSOpenShiftInputModel::fromDomainModel(*m_selectedProfile, QDateTime::currentDateTime());
        // The sender stores a shift the service opened even when this screen has gone meanwhile: the
        // next visit goes on with it instead of opening another.
        POSRecordSender &sender = m_sessionManager->ensureSender({.client = m_client, .policy = m_policy});
        auto opening = sender.openShift(userId, *m_selectedProfile, input);
        const SendAnswer<POSOpenShiftOutputModel> answer = co_await std::move(opening);
        if (!guard)
            co_return false;
        stopLoading();
        if (answer.isRefused()) {
            showToast(answer.reason);
            co_return false;
        }
        // An unknown answer leaves m_openShift empty, so the next press starts again with the
        // store. The text is shown only if the request may have got through, and with loading
        // false, so it stays visible without the busy mark.
        if (answer.isUnknown()) {
            if (mayHaveReachedService(answer, m_policy))
                startLoading(text("open_shift_answer_lost"), false);
            co_return false;
        }
        shift = POSOpenShift{answer.data->openShiftId, *m_selectedProfile};
    }
    m_openShift = std::move(shift);
    emit changed();
    co_return true;
}

QCoro::Task<bool> POSOpenShiftController::downloadMasterData(QString profileId)
{
    const QPointer<POSOpenShiftController> guard(this);
    // Made once and kept for retries. Its profile id cannot go stale, as m_openShift is not
    // replaced once set.
    if (!m_masterData) {
        m_masterData = new MasterDataController(profileId, m_client, m_cache, m_policy, m_deviceId, this);
        emit masterDataChanged();
    }
    startLoading(text("loading_master_data"));
    QCoro::Task<> download = m_masterData->load();
    co_await std::move(download);
    if (!guard)
        co_return false;
    stopLoading();
    // load() returns nothing, so the outcome is read from the steps. The first incomplete one in
    // this order gives the toast: if prices and customers both failed, only the price error is
    // shown.
    const std::array<MasterDataStep *, 4> steps{m_masterData->itemStep(), m_masterData->itemPriceStep(),
                                                m_masterData->profileStep(), m_masterData->customerStep()};
    for (const MasterDataStep *step : steps) {
        if (step->state() != MasterDataStep::State::Completed) {
            showToast(step->errorText().isEmpty() ? text("server_error") : step->errorText());
            co_return false;
        }
    }
    co_return true;
}

void POSOpenShiftController::startLoading(const QString &text, bool loading)
{
    m_isLoading = loading;
    m_message = text;
    emit changed();
}

void POSOpenShiftController::stopLoading()
{
    m_isLoading = false;
    m_message.clear();
    emit changed();
}

void POSOpenShiftController::showToast(const QString &text) const
{
    if (m_services.presenter)
        m_services.presenter->showToast(text);
}
