/*
 * Declares the chain of states behind the payment entry screen, from loading through master data
 * and invoices to the submitted entry. Code asks for the stage it needs, and a later stage also
 * answers as an earlier one, so anything meant for an unsubmitted entry has to rule out the
 * submitted state itself. Each step builds a new object from the previous one and shares the
 * invoice objects with it. States are held by shared pointers whose deleter postpones destruction
 * to the event loop, so they should be created through makePaymentEntryState.
 */
#pragma once

#include "generic_listing/listing_items_output_model.h"
#include "generic_listing/listing_meta_data_output_model.h"
#include "pos_v3/components/pos_payment_methods_model.h"
#include "pos_v3/components/pos_selector_controller.h"
#include "pos_v3/controllers/pos_payment_lines.h"
#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/models/pos_payment_entry_master_data.h"
#include "pos_v3/models/pos_payment_mode.h"
#include "pos_v3/models/pos_unpaid_invoice.h"

#include <QDateTime>
#include <QUrl>
#include <QVariantList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The state of the payment entry on screen. Each class extends the one before it, so a later
// stage still shows everything of the earlier ones; a transition stores a new object.
class POSPaymentEntryState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The payment entry controller stores the states")

public:
    using QObject::QObject;
};

using POSPaymentEntryStatePtr = std::shared_ptr<POSPaymentEntryState>;
using POSUnpaidInvoicePtr = std::shared_ptr<POSUnpaidInvoice>;

// A state leaves after the views have let go of it: they may still read it while it is replaced.
template<typename S, typename... Args>
std::shared_ptr<S> makePaymentEntryState(Args &&...args)
{
    // make_shared cannot take a deleter, hence the plain new. The deleter stays with the pointer
    // when it is converted to POSPaymentEntryStatePtr, so the last owner to let go triggers
    // deleteLater, which needs a running event loop to take effect.
    return std::shared_ptr<S>(new S(std::forward<Args>(args)...), [](S *state) { state->deleteLater(); });
}

// Loading, or stopped with an error.
class POSPaymentEntryInitialState : public POSPaymentEntryState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The payment entry controller stores the states")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorChanged)

public:
    using POSPaymentEntryState::POSPaymentEntryState;

    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    // Keeps "no error" (nullopt) apart from an error without text, a difference errorText()
    // flattens to "".
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] QString errorText() const { return m_error.value_or(QString()); }
    void setLoading(bool loading);
    void setError(std::optional<QString> error);

signals:
    void isLoadingChanged();
    void errorChanged();

private:
    // A new state is idle: whoever starts a load has to switch this on and off again.
    bool m_isLoading = false;
    std::optional<QString> m_error;
};

// The inputs a new entry starts with, carried from one state to the next.
struct POSPaymentEntryInputs
{
    // inputs() fills this struct by position, so changing the order of the fields means changing
    // it there too.
    POSPaymentMode mode = POSPaymentMode::Receive;
    // An index into the master data's modes of payment.
    int modeOfPayment = 0;
    double amount = 0;
    QString referenceNo;
    // Evaluated each time a struct is made without a date, so a new entry starts at the current
    // moment, not at program start.
    QDateTime referenceDate = QDateTime::currentDateTime();
};

// The master data is there: the cashier chooses the customer and fills the entry.
class POSPaymentEntryMasterDataLoadedState : public POSPaymentEntryInitialState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The payment entry controller stores the states")
    Q_PROPERTY(bool hasInvoices READ hasInvoices CONSTANT)
    Q_PROPERTY(bool isLoadingInvoices READ isLoadingInvoices NOTIFY isLoadingInvoicesChanged)
    Q_PROPERTY(bool hasCustomer READ hasCustomer NOTIFY selectedCustomerChanged)
    Q_PROPERTY(QString customerName READ customerName NOTIFY selectedCustomerChanged)
    Q_PROPERTY(QString customerId READ customerId NOTIFY selectedCustomerChanged)
    Q_PROPERTY(QUrl customerPdfUrl READ customerPdfUrl NOTIFY selectedCustomerChanged)
    Q_PROPERTY(bool isReceive READ isReceive NOTIFY modeChanged)
    Q_PROPERTY(POSPaymentMethodsModel *modesOfPayment READ modesOfPayment CONSTANT)
    Q_PROPERTY(bool paymentMethodRequiresReference READ paymentMethodRequiresReference NOTIFY modeOfPaymentChanged)
    Q_PROPERTY(double amount READ amount WRITE setAmount NOTIFY amountChanged)
    Q_PROPERTY(QString referenceNo READ referenceNo WRITE setReferenceNo NOTIFY referenceNoChanged)
    Q_PROPERTY(QDateTime referenceDate READ referenceDate WRITE setReferenceDate NOTIFY referenceDateChanged)
    Q_PROPERTY(QString currencyTitle READ currencyTitle CONSTANT)
    Q_PROPERTY(QVariantList projects READ projects CONSTANT)
    Q_PROPERTY(QVariantList costCenters READ costCenters CONSTANT)

public:
    // Leaving out the inputs starts a new entry with the defaults above; passing those of another
    // state continues its entry.
    POSPaymentEntryMasterDataLoadedState(POSPaymentEntryMasterData masterData, ListingMetaDataOutputModel invoicesMetaData,
                                         POSPaymentEntryInputs inputs = {});

    // Lives as long as this state. The next state takes its own copy through its constructor.
    [[nodiscard]] const POSPaymentEntryMasterData &masterData() const { return m_masterData; }
    [[nodiscard]] const ListingMetaDataOutputModel &invoicesMetaData() const { return m_invoicesMetaData; }
    // A snapshot: later edits to this state do not reach it.
    [[nodiscard]] POSPaymentEntryInputs inputs() const;
    // The customer's invoices are there (an invoices-loaded or submitted state).
    [[nodiscard]] virtual bool hasInvoices() const { return false; }

    [[nodiscard]] bool isLoadingInvoices() const { return m_isLoadingInvoices; }
    // Independent of isLoading, which covers the master data: the form can stay in use while
    // invoices are fetched.
    void setLoadingInvoices(bool loading);

    [[nodiscard]] const std::optional<ListingItemOutputModel> &selectedCustomer() const { return m_selectedCustomer; }
    // Signals even if the same customer is set again. Pass nullopt to clear the choice.
    void setSelectedCustomer(std::optional<ListingItemOutputModel> customer);
    [[nodiscard]] bool hasCustomer() const { return m_selectedCustomer.has_value(); }
    // The row's "full_name", "" without one.
    [[nodiscard]] QString customerName() const;
    [[nodiscard]] QString customerId() const;
    // The row's "pdf" link, empty without one.
    [[nodiscard]] QUrl customerPdfUrl() const;

    [[nodiscard]] POSPaymentMode mode() const { return m_mode; }
    // False for any mode other than Receive.
    [[nodiscard]] bool isReceive() const { return m_mode == POSPaymentMode::Receive; }
    void setMode(POSPaymentMode mode);

    // Owned by this state and destroyed with it. The pointer stays the same for the state's
    // lifetime, which is why the property is constant.
    [[nodiscard]] POSPaymentMethodsModel *modesOfPayment() const { return m_modesModel; }
    // Needs at least one mode in the master data. The loader keeps an empty list from reaching
    // this state.
    [[nodiscard]] const POSModeOfPayment &modeOfPayment() const;
    // Follows the selected mode, so it can change while the cashier is typing. Both the check and
    // the submission ask it whether the reference counts.
    [[nodiscard]] bool paymentMethodRequiresReference() const { return modeOfPayment().needsReference; }

    [[nodiscard]] double amount() const { return m_amount; }
    // Accepts any number; whether it is above zero is checked only on submitting.
    void setAmount(double amount);
    [[nodiscard]] const QString &referenceNo() const { return m_referenceNo; }
    void setReferenceNo(const QString &referenceNo);
    [[nodiscard]] const QDateTime &referenceDate() const { return m_referenceDate; }
    void setReferenceDate(const QDateTime &referenceDate);

    [[nodiscard]] QString currencyTitle() const { return m_masterData.currency.title.value_or(QString()); }
    // {id, title} of each, for the searchable selectors.
    [[nodiscard]] QVariantList projects() const;
    // Built anew from the master data on each call, so callers get a list of their own.
    [[nodiscard]] QVariantList costCenters() const;

signals:
    void isLoadingInvoicesChanged();
    // Serves all the properties derived from the customer's row, since they change together.
    void selectedCustomerChanged();
    void modeChanged();
    // Passed on from the selection object, so it fires when another payment method is picked in
    // the list.
    void modeOfPaymentChanged();
    void amountChanged();
    void referenceNoChanged();
    void referenceDateChanged();

private:
    // Must stay declared before m_modeLines: members are initialised in declaration order, and the
    // lines are built from this one.
    POSPaymentEntryMasterData m_masterData;
    ListingMetaDataOutputModel m_invoicesMetaData;
    bool m_isLoadingInvoices = false;
    std::optional<ListingItemOutputModel> m_selectedCustomer;
    POSPaymentMode m_mode = POSPaymentMode::Receive;
    // Shared with the model that shows the modes, in the same order as the master data.
    POSPaymentLinesPtr m_modeLines;
    // Created without a parent; the constructor makes this state its parent, which ties its
    // lifetime to the state.
    POSLoadedStateValues *m_modeSelection = new POSLoadedStateValues;
    // Null only until the constructor body creates it, as it needs the lines and the selection
    // first.
    POSPaymentMethodsModel *m_modesModel = nullptr;
    double m_amount = 0;
    QString m_referenceNo;
    QDateTime m_referenceDate;
};

// The chosen customer's unpaid invoices are there: the amount is spread over the selected ones.
class POSInvoicesLoadedState : public POSPaymentEntryMasterDataLoadedState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The payment entry controller stores the states")
    Q_PROPERTY(bool isDeposit READ isDeposit NOTIFY isDepositChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY isSubmittingChanged)
    Q_PROPERTY(POSSelectorController *project READ project CONSTANT)
    Q_PROPERTY(POSSelectorController *costCenter READ costCenter CONSTANT)
    Q_PROPERTY(double totalAllocatedAmount READ totalAllocatedAmount NOTIFY allocationChanged)
    Q_PROPERTY(double unallocatedAmount READ unallocatedAmount NOTIFY allocationChanged)

public:
    // Takes over the master data, typed inputs and customer of the given state. The entry gets a
    // key of its own, so reloading the invoices also starts a new key.
    POSInvoicesLoadedState(const POSPaymentEntryMasterDataLoadedState &from, QList<POSUnpaidInvoicePtr> invoices,
                           QList<POSUnpaidInvoicePtr> selectedInvoices = {});

    [[nodiscard]] bool hasInvoices() const override { return true; }
    [[nodiscard]] const QList<POSUnpaidInvoicePtr> &invoices() const { return m_invoices; }
    // Should hold objects from invoices(): only those are connected, so an allocation changed on
    // another object would not refresh the totals.
    [[nodiscard]] const QList<POSUnpaidInvoicePtr> &selectedInvoices() const { return m_selectedInvoices; }
    // Replaces the whole selection and announces the totals as well.
    void setSelectedInvoices(QList<POSUnpaidInvoicePtr> selection);

    // Decides what goes out on submitting: a deposit sends project and cost centre, otherwise the
    // allocated invoices are sent.
    [[nodiscard]] bool isDeposit() const { return m_isDeposit; }
    void setDeposit(bool deposit);
    // True from an accepted submit until the sender has answered. A further submit is ignored
    // meanwhile.
    [[nodiscard]] bool isSubmitting() const { return m_isSubmitting; }
    void setSubmitting(bool submitting);

    // Both selectors are children of this state. A new state has its own, so a pointer kept from
    // an earlier one does not follow the entry.
    [[nodiscard]] POSSelectorController *project() const { return m_project; }
    [[nodiscard]] POSSelectorController *costCenter() const { return m_costCenter; }
    // nullopt when nothing is chosen.
    [[nodiscard]] std::optional<QString> selectedProjectId() const;
    [[nodiscard]] std::optional<QString> selectedCostCenterId() const;

    // Computed from the selected invoices on each call, not stored. With an amount of 100 and 90
    // allocated, unallocatedAmount() is 10.
    [[nodiscard]] double totalAllocatedAmount() const;
    // The amount less what is allocated; negative when the credits raise the allocations above it.
    [[nodiscard]] double unallocatedAmount() const { return amount() - totalAllocatedAmount(); }

    // Made once per entry, sent with every attempt, so the service records a retried entry once.
    [[nodiscard]] const QString &entryKey() const { return m_entryKey; }

signals:
    void selectedInvoicesChanged();
    void isDepositChanged();
    void isSubmittingChanged();
    // Fires when an invoice's allocation, the selection or the entered amount changes, because the
    // two totals depend on all three.
    void allocationChanged();

protected:
    // For a deriving state that stands for the same entry: it also takes over the key, not just
    // the two selections.
    void copyDimensionsFrom(const POSInvoicesLoadedState &from);

private:
    // Shared pointers, so a later state built from this one works on the same invoice objects and
    // sees their allocations.
    QList<POSUnpaidInvoicePtr> m_invoices;
    QList<POSUnpaidInvoicePtr> m_selectedInvoices;
    bool m_isDeposit = false;
    bool m_isSubmitting = false;
    POSSelectorController *m_project = new POSSelectorController(this);
    POSSelectorController *m_costCenter = new POSSelectorController(this);
    // Set once in the constructor and afterwards changed only by copyDimensionsFrom().
    QString m_entryKey;
};

// The service took the entry: only printing and a new entry remain.
class POSEntrySubmittedState : public POSInvoicesLoadedState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The payment entry controller stores the states")
    Q_PROPERTY(bool isPrinting READ isPrinting NOTIFY isPrintingChanged)
    Q_PROPERTY(int printCount READ printCount NOTIFY printCountChanged)

public:
    // Keeps the invoices, selection and key of the sent entry and adds the receipt from the
    // service's answer.
    POSEntrySubmittedState(const POSInvoicesLoadedState &from, POSPaymentEntryReceipt receipt);

    [[nodiscard]] const POSPaymentEntryReceipt &receipt() const { return m_receipt; }
    // Guards against overlapping prints: a print request is ignored while this is true.
    [[nodiscard]] bool isPrinting() const { return m_isPrinting; }
    void setPrinting(bool printing);
    [[nodiscard]] int printCount() const { return m_printCount; }
    // To be called only after a print that succeeded, so the count stands for receipts that were
    // really printed.
    void countPrint();

signals:
    void isPrintingChanged();
    void printCountChanged();

private:
    // Kept with the state so that the receipt can be printed again without asking the service.
    POSPaymentEntryReceipt m_receipt;
    bool m_isPrinting = false;
    int m_printCount = 0;
};
