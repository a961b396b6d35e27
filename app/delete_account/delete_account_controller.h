#pragma once

#include "configuration/unauthorized_handler.h"
#include "delete_account/delete_account_dialogs.h"
#include "delete_account/delete_account_entry_state.h"
#include "screen_services.h"
#include "state_model.h"

#include <QDateTime>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class AppModel;

// Runs the account-deletion request and its cancellation for the side menu's dialogs.
class DeleteAccountController : public StateModelBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The side menu makes it")
    Q_PROPERTY(DeleteAccountInitialState *state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool isMasterDataLoaded READ isMasterDataLoaded NOTIFY stateChanged)
    Q_PROPERTY(bool isDeletionRequested READ isDeletionRequested NOTIFY stateChanged)
    // The second hint of the deletion dialog, with the user's full name in it.
    Q_PROPERTY(QString deletionHint READ deletionHint NOTIFY stateChanged)

public:
    using Clock = std::function<QDateTime()>;

    DeleteAccountController(ScreenServices services, LoggerWithTag logger, std::shared_ptr<DeleteAccountDialogs> dialogs,
                            Clock now = QDateTime::currentDateTimeUtc, QObject *parent = nullptr);

    [[nodiscard]] DeleteAccountInitialState *state() const { return m_state; }
    [[nodiscard]] bool isMasterDataLoaded() const;
    [[nodiscard]] bool isDeletionRequested() const;
    [[nodiscard]] QString deletionHint() const;

    // "continue" of the deletion dialog: the reasons, then the sheet or the request itself.
    QCoro::Task<> getMasterData();
    QCoro::Task<> requestUserDeletion();
    QCoro::Task<> cancelUserDeletion();
    Q_INVOKABLE void startGetMasterData();
    Q_INVOKABLE void startRequestUserDeletion();
    Q_INVOKABLE void startCancelUserDeletion();
    Q_INVOKABLE void openDeleteAccountDialog();
    Q_INVOKABLE void openCancelDeleteAccountDialog();
    // Closes the dialog or sheet on top (their "cancel" and "dismiss").
    Q_INVOKABLE void closeDialog();

private:
    template<typename S>
    S *ensureState() const;
    void setState(DeleteAccountInitialState *state);
    // When reasons exist one must be chosen; tells the user otherwise.
    bool validateDeletion(const DeleteAccountMasterDataLoadedState &state) const;

    ScreenServices m_services;
    AppModel &m_appModel;
    UnauthorizedHandler m_policy;
    LoggerWithTag m_logger;
    std::shared_ptr<DeleteAccountDialogs> m_dialogs;
    Clock m_now;
    QPointer<DeleteAccountInitialState> m_state;
};
