/*
 * Builds the successive states of a sale and announces changes to their observable fields. Copies
 * for loading and checkout share one values object with their source, so a balance or method set
 * through either shows in both. The clean, created and submitted states get a values object of
 * their own, yet still point at the same profile and payment lines. The flags, error text and
 * print count belong to each state object and start afresh in each new one.
 */
#include "pos_transactions_state.h"

#include <algorithm>
#include <stdexcept>

void POSTransactionsInitialState::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void POSTransactionsInitialState::setValidating(bool validating)
{
    if (m_isValidating == validating)
        return;
    m_isValidating = validating;
    emit isValidatingChanged();
}

void POSTransactionsInitialState::setErrorText(std::optional<QString> text)
{
    // No text and an empty text differ here, so going from one to the other still emits, although
    // errorTextOrEmpty() returns the same string for both.
    if (m_errorText == text)
        return;
    m_errorText = std::move(text);
    emit errorTextChanged();
}

void POSTransactionsInitialState::setPrintCount(int count)
{
    if (m_printCount == count)
        return;
    m_printCount = count;
    emit printCountChanged();
}

// Unlike the flag setters above, this one and the two below emit on every call, even when the
// value is unchanged.
void POSLoadedStateValues::setCustomerBalance(POSCustomerBalance balance)
{
    m_customerBalance = balance;
    emit customerBalanceChanged();
}

void POSLoadedStateValues::setSelectedPaymentMethod(int index)
{
    m_selectedPaymentMethod = index;
    emit selectedPaymentMethodChanged();
}

void POSLoadedStateValues::setContractingDetails(std::optional<Contracting> details)
{
    m_contractingDetails = std::move(details);
    emit contractingDetailsChanged();
}

POSMasterDataLoadedState::POSMasterDataLoadedState(std::shared_ptr<const POSProfileData> profileData,
                                                   POSPaymentLinesPtr paymentLines)
    : m_profileData(std::move(profileData)), m_paymentLines(std::move(paymentLines)),
      m_values(std::make_shared<POSLoadedStateValues>())
{
    // Tests the members, since the parameters have already been moved from.
    if (!m_profileData || !m_paymentLines || m_paymentLines->isEmpty())
        throw std::invalid_argument("A loaded sale needs its profile and at least one payment line");
}

POSMasterDataLoadedState::POSMasterDataLoadedState(const POSMasterDataLoadedState &source, Shared)
    : m_profileData(source.m_profileData), m_paymentLines(source.m_paymentLines), m_values(source.m_values)
{
}

std::shared_ptr<POSMasterDataLoadedState> POSMasterDataLoadedState::copy(const POSMasterDataLoadedState &source)
{
    // The constructor is protected, which std::make_shared could not reach, hence the plain new.
    return std::shared_ptr<POSMasterDataLoadedState>(new POSMasterDataLoadedState(source, Shared{}));
}

std::shared_ptr<POSMasterDataLoadedState> POSMasterDataLoadedState::cleanCopy() const
{
    // The lines are shared, so although this method is const, every state holding them sees the
    // zeros.
    for (int index = 0; index < m_paymentLines->lines().size(); ++index)
        m_paymentLines->setAmount(index, 0);
    return std::make_shared<POSMasterDataLoadedState>(m_profileData, m_paymentLines);
}

std::shared_ptr<POSTransactionCheckoutState> POSTransactionCheckoutState::copy(const POSMasterDataLoadedState &source)
{
    return std::make_shared<POSTransactionCheckoutState>(source, Shared{});
}

POSTransactionCreatedState::POSTransactionCreatedState(const POSMasterDataLoadedState &loaded, POSTransaction transaction)
    : POSMasterDataLoadedState(loaded.sharedProfileData(), loaded.paymentLines()), POSRecorded{.transaction = std::move(transaction), .claim = {}}
{
    values().setCustomerBalance(loaded.values().customerBalance());
    // The locked payment panel shows what the sale was paid with: the first method it was paid by.
    const QList<LocalizedObject> &lines = paymentLines()->lines();
    // Reads the member, because the parameter of the same name was moved from. With lines A, B and
    // payments A 0, B 50, A is skipped and index 1 is selected.
    for (const POSPayment &payment : this->transaction.payments) {
        if (payment.paidAmount == 0)
            continue;
        const auto paid = std::find_if(lines.begin(), lines.end(),
                                       [&](const LocalizedObject &line) { return line.id == payment.paymentMethod.id; });
        // A payment whose method has no line is passed over and the next one tried; without a
        // match the index stays 0.
        if (paid != lines.end()) {
            values().setSelectedPaymentMethod(int(paid - lines.begin()));
            break;
        }
    }
}

std::shared_ptr<POSTransactionCreatedState> POSTransactionCreatedState::fromState(const POSMasterDataLoadedState &loaded,
                                                                                 POSTransaction transaction)
{
    return std::make_shared<POSTransactionCreatedState>(loaded, std::move(transaction));
}

std::shared_ptr<POSTransactionSubmittedState> POSTransactionSubmittedState::fromState(const POSTransactionCreatedState &created)
{
    // The transaction and recorded data are copied, while the claim starts out empty instead of
    // being taken from the created state.
    return std::make_shared<POSTransactionSubmittedState>(created);
}
