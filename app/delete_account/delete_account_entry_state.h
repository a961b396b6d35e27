#pragma once

#include "settings/deletion_master_data_output_model.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The states of the account-deletion flow. Each is a new object when set, so the loading flag and
// the error of an operation stay with the state it began in.
class DeleteAccountEntryState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by DeleteAccountController")

protected:
    using QObject::QObject;
};

class DeleteAccountInitialState : public DeleteAccountEntryState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by DeleteAccountController")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // Empty while there is no error.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    using DeleteAccountEntryState::DeleteAccountEntryState;

    [[nodiscard]] bool loading() const { return m_loading; }
    void setLoading(bool loading);
    [[nodiscard]] const QString &errorText() const { return m_errorText; }
    void setErrorText(const QString &text);

signals:
    void loadingChanged();
    void errorTextChanged();

private:
    bool m_loading = false;
    QString m_errorText;
};

class DeleteAccountMasterDataLoadedState : public DeleteAccountInitialState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by DeleteAccountController")
    Q_PROPERTY(QStringList reasons READ reasons CONSTANT)
    // The position of the chosen reason; -1 while none is chosen.
    Q_PROPERTY(int selectedReason READ selectedReason WRITE setSelectedReason NOTIFY selectedReasonChanged)

public:
    explicit DeleteAccountMasterDataLoadedState(DeletionMasterData data, QObject *parent = nullptr);

    [[nodiscard]] const DeletionMasterData &data() const { return m_data; }
    [[nodiscard]] QStringList reasons() const;
    [[nodiscard]] int selectedReason() const { return m_selectedReason; }
    void setSelectedReason(int index);

signals:
    void selectedReasonChanged();

private:
    DeletionMasterData m_data;
    int m_selectedReason = -1;
};

class DeleteAccountDeletionRequestedState : public DeleteAccountInitialState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by DeleteAccountController")

public:
    using DeleteAccountInitialState::DeleteAccountInitialState;
};
