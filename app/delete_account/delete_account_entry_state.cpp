/*
 * Holds what QML shows for each step: the loading flag, an error text and, once loaded, the
 * reasons and the chosen index. The setters emit their signal only on a real change, so repeated
 * values cause no needless updates.
 */
#include "delete_account/delete_account_entry_state.h"

void DeleteAccountInitialState::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void DeleteAccountInitialState::setErrorText(const QString &text)
{
    if (text == m_errorText)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

DeleteAccountMasterDataLoadedState::DeleteAccountMasterDataLoadedState(DeletionMasterData data, QObject *parent)
    : DeleteAccountInitialState(parent), m_data(std::move(data))
{
}

QStringList DeleteAccountMasterDataLoadedState::reasons() const
{
    QStringList texts;
    for (const DeletionReason &reason : m_data.reasons)
        texts << reason.reason;
    return texts;
}

void DeleteAccountMasterDataLoadedState::setSelectedReason(int index)
{
    // With three reasons, -1 to 2 are accepted and -1 clears the choice; -2 or 3 leaves it as it
    // was.
    if (index < -1 || index >= m_data.reasons.size() || index == m_selectedReason)
        return;
    m_selectedReason = index;
    emit selectedReasonChanged();
}
