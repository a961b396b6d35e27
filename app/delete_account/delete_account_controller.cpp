/*
 * Drives the deletion flow as a small state machine whose current state object QML reads. The
 * stored deletion date picks the first state; loading the reasons leads to the loaded state, a
 * confirmed request to the requested state, and a cancellation back to the initial one. Each
 * operation is a coroutine that marks its starting state as loading, awaits the service through
 * the error policy, and then checks what still exists before touching it. The start methods launch
 * these coroutines for callers that cannot await them.
 */
#include "delete_account/delete_account_controller.h"

#include "app_localizations.h"
#include "app_model.h"
#include "configuration/detached_task.h"
#include "configuration/policy_presenter.h"
#include "date_time_helper.h"
#include "settings/app_settings_client.h"
#include "string_extensions.h"

#include <stdexcept>

DeleteAccountController::DeleteAccountController(ScreenServices services, LoggerWithTag logger,
                                                 std::shared_ptr<DeleteAccountDialogs> dialogs, Clock now, QObject *parent)
    : StateModelBase(logger, parent), m_services(std::move(services)), m_appModel(*m_services.appModel),
      m_policy(m_services.errorPolicy()), m_logger(std::move(logger)), m_dialogs(std::move(dialogs)), m_now(std::move(now))
{
    // A stored date means a deletion is already pending, so the flow starts where a completed
    // request would have left it.
    if (m_appModel.willDeleteAt().isEmpty())
        setState(new DeleteAccountInitialState(this));
    else
        setState(new DeleteAccountDeletionRequestedState(this));
}

bool DeleteAccountController::isMasterDataLoaded() const
{
    // The cast also yields null for a null state, which reads as false.
    return qobject_cast<DeleteAccountMasterDataLoadedState *>(m_state) != nullptr;
}

bool DeleteAccountController::isDeletionRequested() const
{
    return qobject_cast<DeleteAccountDeletionRequestedState *>(m_state) != nullptr;
}

QString DeleteAccountController::deletionHint() const
{
    return StringExtensions::withValue(AppLocalizations::text(QStringLiteral("delete_account_hint_2")), m_appModel.fullName());
}

template<typename S>
S *DeleteAccountController::ensureState() const
{
    // The cast accepts derived classes: asking for DeleteAccountInitialState admits all three
    // concrete states, asking for DeleteAccountMasterDataLoadedState admits just that one.
    auto *state = qobject_cast<S *>(m_state);
    if (!state)
        throw std::logic_error("The account deletion is not in the state this step needs");
    return state;
}

void DeleteAccountController::setState(DeleteAccountInitialState *state)
{
    // A state an operation still holds is only dropped once that operation ends.
    if (m_state)
        m_state->deleteLater();
    m_state = state;
    // metaObject() is virtual, so the name is that of the concrete state even though the parameter
    // has the base type.
    transitionTo(QString::fromLatin1(state->metaObject()->className()));
}

QCoro::Task<> DeleteAccountController::getMasterData()
{
    // The controller or its state may be destroyed while the call is awaited; these guarded
    // pointers turn null then and are tested after each resumption that needs them.
    const QPointer<DeleteAccountController> self(this);
    const QPointer<DeleteAccountInitialState> state = ensureState<DeleteAccountInitialState>();
    // The policy and client live in the coroutine's frame, so the pending call does not depend on
    // the controller's members.
    const UnauthorizedHandler policy = m_policy;
    const AppSettingsClient client(m_logger, m_appModel);
    state->setLoading(true);
    const auto result = co_await policy.call(client.getDeletionMasterData());
    if (state)
        state->setLoading(false);
    // Loading is cleared before this exit, so a call that yields no result does not leave the
    // state busy.
    if (!self || !result)
        co_return;
    if (!result->isSuccess || !result->data) {
        // A failure here is kept in the state's error text, whereas the request and the
        // cancellation report theirs as a toast.
        if (state)
            state->setErrorText(result->error ? result->error->message.value_or(QString()) : QString());
        co_return;
    }
    auto *loaded = new DeleteAccountMasterDataLoadedState(result->data->toDomainModel(), this);
    setState(loaded);
    // With nothing to choose from, the request follows directly. It needs the loaded state, so
    // setState() has to come first; the deletion dialog stays open until the request closes it.
    if (loaded->data().reasons.isEmpty()) {
        co_await requestUserDeletion();
        co_return;
    }
    // Close before opening: the app's implementation closes whatever is topmost, so the reverse
    // order would close the new sheet.
    m_dialogs->closeDialog();
    m_dialogs->openReasonSheet(*this);
}

bool DeleteAccountController::validateDeletion(const DeleteAccountMasterDataLoadedState &state) const
{
    // With three reasons and index -1 the toast appears and the request stops; with no reasons, -1
    // passes.
    if (!state.data().reasons.isEmpty() && state.selectedReason() < 0) {
        m_services.presenter->showToast(AppLocalizations::text(QStringLiteral("select_account_delete_reason")));
        return false;
    }
    return true;
}

QCoro::Task<> DeleteAccountController::requestUserDeletion()
{
    const QPointer<DeleteAccountController> self(this);
    const QPointer<DeleteAccountMasterDataLoadedState> state = ensureState<DeleteAccountMasterDataLoadedState>();
    if (!validateDeletion(*state))
        co_return;
    // After validation, -1 can only mean that there are no reasons, and an empty text is sent.
    // With reasons A and B, index 1 sends B.
    const RequestUserDeletionInputModel input{state->selectedReason() < 0 ? QString() : state->reasons().at(state->selectedReason())};
    const UnauthorizedHandler policy = m_policy;
    const AppSettingsClient client(m_logger, m_appModel);
    // This shared copy keeps the dialogs alive if the controller goes, because closeDialog() below
    // runs before the check of `self`.
    const auto dialogs = m_dialogs;
    state->setLoading(true);
    const auto result = co_await policy.call(client.requestUserDeletion(input));
    if (state)
        state->setLoading(false);
    if (!self || !result)
        co_return;
    if (!result->isSuccess || !result->data) {
        if (const auto message = result->error ? result->error->message : std::nullopt)
            m_services.presenter->showToast(*message);
        co_return;
    }
    const QString willDeleteAt = result->data->willDeleteAt;
    // Parsed before it is stored, so an unreadable date never reaches the app model.
    const auto deletion = DateTimeHelper::parseDeletionDateUtc(willDeleteAt);
    if (!deletion) {
        // An answer the app cannot read is the error policy's, like any other malformed answer.
        policy.handleFailure(std::make_exception_ptr(std::invalid_argument(QStringLiteral("Not a deletion date: %1").arg(willDeleteAt).toStdString())),
                             true);
        co_return;
    }
    // The stored date keeps the service's form: the menu and the home read it back as a UTC date.
    co_await m_appModel.updateWillDeleteAt(willDeleteAt);
    dialogs->closeDialog();
    if (!self)
        co_return;
    if (DateTimeHelper::isAfterUtc(*deletion, m_now())) {
        co_await policy.showAccountDeletedDialog(willDeleteAt);
        co_return;
    }
    co_await dialogs->showMessageDialog(StringExtensions::withValue(AppLocalizations::text(QStringLiteral("account_deletion_on_hint")),
                                                                    DateTimeHelper::formatDeletionDateUtc(willDeleteAt)));
    // The state changes only after the user has closed the message.
    if (self)
        setState(new DeleteAccountDeletionRequestedState(this));
}

QCoro::Task<> DeleteAccountController::cancelUserDeletion()
{
    const QPointer<DeleteAccountController> self(this);
    // The requested state derives from the initial one, so a pending deletion passes this check.
    const QPointer<DeleteAccountInitialState> state = ensureState<DeleteAccountInitialState>();
    const UnauthorizedHandler policy = m_policy;
    const AppSettingsClient client(m_logger, m_appModel);
    const auto dialogs = m_dialogs;
    state->setLoading(true);
    const auto result = co_await policy.call(client.cancelUserDeletion());
    if (state)
        state->setLoading(false);
    if (!self || !result)
        co_return;
    // Unlike the deletion request, success needs no data in the answer.
    if (!result->isSuccess) {
        if (const auto message = result->error ? result->error->message : std::nullopt)
            m_services.presenter->showToast(*message);
        co_return;
    }
    co_await m_appModel.removeWillDeleteAt();
    dialogs->closeDialog();
    co_await dialogs->showMessageDialog(AppLocalizations::text(QStringLiteral("cancel_delete_success")));
    if (self)
        setState(new DeleteAccountInitialState(this));
}

void DeleteAccountController::startGetMasterData()
{
    // A wrong-state exception is thrown inside the coroutine, so it ends up in the task and does
    // not leave this call.
    startDetached(getMasterData(), m_logger);
}

void DeleteAccountController::startRequestUserDeletion()
{
    startDetached(requestUserDeletion(), m_logger);
}

void DeleteAccountController::startCancelUserDeletion()
{
    startDetached(cancelUserDeletion(), m_logger);
}

void DeleteAccountController::openDeleteAccountDialog()
{
    m_dialogs->openDeleteAccountDialog(*this);
}

void DeleteAccountController::openCancelDeleteAccountDialog()
{
    m_dialogs->openCancelDeleteAccountDialog(*this);
}

void DeleteAccountController::closeDialog()
{
    m_dialogs->closeDialog();
}
