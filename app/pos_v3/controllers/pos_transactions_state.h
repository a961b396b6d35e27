#pragma once

#include "localized_object.h"
#include "pos_v3/contracting/contracting.h"
#include "pos_v3/controllers/pos_payment_lines.h"
#include "pos_v3/helpers/receipt_cart.h"
#include "pos_v3/models/customer_request_models.h"
#include "pos_v3/models/pos_profile_data.h"
#include "pos_v3/models/pos_record_claim.h"
#include "pos_v3/models/pos_customer.h"
#include "pos_v3/models/pos_transaction.h"
#include "pos_v3/models/validate_transaction_input_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The state of the sale on screen. A transition never changes an object's class: it stores a new
// state built by one of the constructors or copies below.
class POSTransactionsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales controller stores the states")

public:
    using QObject::QObject;
};

using POSTransactionsStatePtr = std::shared_ptr<POSTransactionsState>;

// Loading what the screen needs (the sale's profile, a returned invoice), or why it could not be loaded.
class POSTransactionsInitialState : public POSTransactionsState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales and return controllers store the states")
    Q_PROPERTY(bool isLoading READ isLoading WRITE setLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isValidating READ isValidating WRITE setValidating NOTIFY isValidatingChanged)
    Q_PROPERTY(QString errorText READ errorTextOrEmpty NOTIFY errorTextChanged)
    // How often the sale or return was printed; only a submitted one is.
    Q_PROPERTY(int printCount READ printCount NOTIFY printCountChanged)

public:
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool isValidating() const { return m_isValidating; }
    [[nodiscard]] const std::optional<QString> &errorText() const { return m_errorText; }
    [[nodiscard]] QString errorTextOrEmpty() const { return m_errorText.value_or(QString()); }
    void setLoading(bool loading);
    void setValidating(bool validating);
    void setErrorText(std::optional<QString> text);
    [[nodiscard]] int printCount() const { return m_printCount; }
    void setPrintCount(int count);

signals:
    void isLoadingChanged();
    void isValidatingChanged();
    void errorTextChanged();
    void printCountChanged();

private:
    bool m_isLoading = false;
    bool m_isValidating = false;
    std::optional<QString> m_errorText;
    int m_printCount = 0;
};

// What a created sale or return carries into its later states, whichever screen recorded it.
struct POSRecorded
{
    POSTransaction transaction;
    // Keeps the sync off the record while its screen may still send it.
    POSRecordClaim claim;
};

// The observables that a copy of a loaded state shares with its source.
class POSLoadedStateValues : public QObject
{
    Q_OBJECT

public:
    [[nodiscard]] const POSCustomerBalance &customerBalance() const { return m_customerBalance; }
    // An index into the payment lines.
    [[nodiscard]] int selectedPaymentMethod() const { return m_selectedPaymentMethod; }
    [[nodiscard]] const std::optional<Contracting> &contractingDetails() const { return m_contractingDetails; }
    void setCustomerBalance(POSCustomerBalance balance);
    void setSelectedPaymentMethod(int index);
    void setContractingDetails(std::optional<Contracting> details);

signals:
    void customerBalanceChanged();
    void selectedPaymentMethodChanged();
    void contractingDetailsChanged();

private:
    POSCustomerBalance m_customerBalance;
    int m_selectedPaymentMethod = 0;
    std::optional<Contracting> m_contractingDetails;
};

// The profile is loaded and the sale is being filled.
class POSMasterDataLoadedState : public POSTransactionsInitialState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales controller stores the states")

public:
    // Balance 0, 0, 0, no contracting, the first payment line selected; the lines must not be empty.
    POSMasterDataLoadedState(std::shared_ptr<const POSProfileData> profileData, POSPaymentLinesPtr paymentLines);

    // A loaded state sharing the source's profile, payment lines, balance, selected method and
    // contracting details, with fresh flags and no error.
    [[nodiscard]] static std::shared_ptr<POSMasterDataLoadedState> copy(const POSMasterDataLoadedState &source);
    // Every payment amount set back to 0, then a new loaded state over the same profile and lines.
    [[nodiscard]] std::shared_ptr<POSMasterDataLoadedState> cleanCopy() const;

    [[nodiscard]] const POSProfileData &profileData() const { return *m_profileData; }
    [[nodiscard]] const std::shared_ptr<const POSProfileData> &sharedProfileData() const { return m_profileData; }
    [[nodiscard]] const POSPaymentLinesPtr &paymentLines() const { return m_paymentLines; }
    [[nodiscard]] POSLoadedStateValues &values() const { return *m_values; }

protected:
    struct Shared
    {
    };
    POSMasterDataLoadedState(const POSMasterDataLoadedState &source, Shared);

private:
    std::shared_ptr<const POSProfileData> m_profileData;
    POSPaymentLinesPtr m_paymentLines;
    std::shared_ptr<POSLoadedStateValues> m_values;
};

// The sale is in checkout.
class POSTransactionCheckoutState : public POSMasterDataLoadedState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales controller stores the states")

public:
    [[nodiscard]] static std::shared_ptr<POSTransactionCheckoutState> copy(const POSMasterDataLoadedState &source);

    POSTransactionCheckoutState(const POSMasterDataLoadedState &source, Shared shared)
        : POSMasterDataLoadedState(source, shared)
    {
    }
};

// The sale is recorded; a sibling of the checkout state.
class POSTransactionCreatedState : public POSMasterDataLoadedState, public POSRecorded
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales controller stores the states")

public:
    // The loaded state's balance is kept; the first method the sale was paid by is selected (the
    // first line when nothing was paid) and the contracting details are dropped.
    [[nodiscard]] static std::shared_ptr<POSTransactionCreatedState> fromState(const POSMasterDataLoadedState &loaded,
                                                                               POSTransaction transaction);

    POSTransactionCreatedState(const POSMasterDataLoadedState &loaded, POSTransaction transaction);

    // The sale as it was recorded: a retry sends this request and a reprint prints this cart and
    // customer, whatever the screen shows meanwhile.
    struct Recorded
    {
        std::optional<ValidateTransactionInputModel> submission;
        ReceiptCart receipt;
        POSCustomerPtr customer;
    };

    Recorded recorded;
};

// The sale is recorded and sent.
class POSTransactionSubmittedState : public POSTransactionCreatedState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales controller stores the states")

public:
    [[nodiscard]] static std::shared_ptr<POSTransactionSubmittedState> fromState(const POSTransactionCreatedState &created);

    explicit POSTransactionSubmittedState(const POSTransactionCreatedState &created)
        : POSTransactionCreatedState(created, created.transaction)
    {
        recorded = created.recorded;
    }
};
