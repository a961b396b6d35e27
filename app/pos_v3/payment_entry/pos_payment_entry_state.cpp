/*
 * Implements the states a payment entry passes through and how one is built from another. Moving
 * on creates a new object: the typed inputs travel as one bundle, while the customer, the
 * selectors and the entry key are carried over separately. Setters store a value and emit a
 * signal, most of them only when the value differs, so bound views refresh without repeated work.
 * Invoice objects are shared between states, and a change to an allocation is passed on as a
 * signal of the state that lists the invoice.
 */
#include "pos_v3/payment_entry/pos_payment_entry_state.h"

#include <QUuid>

namespace {

// A missing id or title becomes "", so each row has both keys for the selectors to read.
QVariantList lookupItems(const QList<LocalizedObject> &values)
{
    QVariantList items;
    for (const LocalizedObject &value : values)
        items << QVariantMap{{QStringLiteral("id"), value.id.value_or(QString())}, {QStringLiteral("title"), value.title.value_or(QString())}};
    return items;
}

// Keeps the order of the modes, because one selected index is used for these lines and for the
// master data's list.
QList<LocalizedObject> modeLines(const QList<POSModeOfPayment> &modes)
{
    QList<LocalizedObject> lines;
    for (const POSModeOfPayment &mode : modes)
        lines << LocalizedObject(mode.id, mode.title);
    return lines;
}

// Tells "nothing chosen" (nullopt) apart from a chosen item whose id is empty ("").
std::optional<QString> chosenId(const POSSelectorController &selector)
{
    if (!selector.hasSelection())
        return std::nullopt;
    return selector.selectedItem().value(QStringLiteral("id")).toString();
}

} // namespace

void POSPaymentEntryInitialState::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

// Emits even when the text is unchanged, so the same error can be announced twice. Passing nullopt
// clears it.
void POSPaymentEntryInitialState::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    emit errorChanged();
}

// The lines are built from the member m_masterData, because the parameter has already been moved
// from at that point.
POSPaymentEntryMasterDataLoadedState::POSPaymentEntryMasterDataLoadedState(POSPaymentEntryMasterData masterData,
                                                                           ListingMetaDataOutputModel invoicesMetaData,
                                                                           POSPaymentEntryInputs inputs)
    : m_masterData(std::move(masterData))
    , m_invoicesMetaData(std::move(invoicesMetaData))
    , m_mode(inputs.mode)
    , m_modeLines(std::make_shared<POSPaymentLines>(modeLines(m_masterData.modesOfPayment)))
    , m_amount(inputs.amount)
    , m_referenceNo(std::move(inputs.referenceNo))
    , m_referenceDate(std::move(inputs.referenceDate))
{
    m_modeSelection->setParent(this);
    // Keeps the index inside the list: with 2 modes, an index of 3 becomes 1. An empty list gives
    // an upper bound of max(0, -1) = 0, so the index is 0, which modeOfPayment() cannot look up.
    m_modeSelection->setSelectedPaymentMethod(std::clamp(inputs.modeOfPayment, 0, std::max(0, int(m_masterData.modesOfPayment.size()) - 1)));
    m_modesModel = new POSPaymentMethodsModel(m_modeLines, m_modeSelection, currencyTitle(), this);
    // Connected after the initial selection is set, so construction itself does not signal a
    // change of the mode.
    connect(m_modeSelection, &POSLoadedStateValues::selectedPaymentMethodChanged, this,
            &POSPaymentEntryMasterDataLoadedState::modeOfPaymentChanged);
}

// Collects what the cashier typed, in the field order of the struct. The customer is not part of
// it and must be carried over separately.
POSPaymentEntryInputs POSPaymentEntryMasterDataLoadedState::inputs() const
{
    return {m_mode, m_modeSelection->selectedPaymentMethod(), m_amount, m_referenceNo, m_referenceDate};
}

void POSPaymentEntryMasterDataLoadedState::setLoadingInvoices(bool loading)
{
    if (m_isLoadingInvoices == loading)
        return;
    m_isLoadingInvoices = loading;
    emit isLoadingInvoicesChanged();
}

void POSPaymentEntryMasterDataLoadedState::setSelectedCustomer(std::optional<ListingItemOutputModel> customer)
{
    m_selectedCustomer = std::move(customer);
    emit selectedCustomerChanged();
}

// The first "full_name" property decides, even if it has no value; the result is then "".
QString POSPaymentEntryMasterDataLoadedState::customerName() const
{
    if (!m_selectedCustomer)
        return {};
    for (const ListingItemPropertyOutputModel &property : m_selectedCustomer->data.value_or(QList<ListingItemPropertyOutputModel>{})) {
        if (property.id == QStringLiteral("full_name"))
            return property.value.value_or(QString());
    }
    return {};
}

// A customer without an id gives the same "" as no customer. hasCustomer() tells the two apart.
QString POSPaymentEntryMasterDataLoadedState::customerId() const
{
    return m_selectedCustomer ? m_selectedCustomer->id.value_or(QString()) : QString();
}

QUrl POSPaymentEntryMasterDataLoadedState::customerPdfUrl() const
{
    if (!m_selectedCustomer)
        return {};
    for (const ListingItemLinkOutputModel &link : m_selectedCustomer->links.value_or(QList<ListingItemLinkOutputModel>{})) {
        if (link.id == QStringLiteral("pdf"))
            return QUrl(link.url.value_or(QString()));
    }
    return {};
}

// Only stores and signals the mode. Invoices already loaded for the other mode are not touched
// here.
void POSPaymentEntryMasterDataLoadedState::setMode(POSPaymentMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit modeChanged();
}

// The reference points into this state's master data, so it must not be kept longer than the
// state.
const POSModeOfPayment &POSPaymentEntryMasterDataLoadedState::modeOfPayment() const
{
    return m_masterData.modesOfPayment.at(m_modeSelection->selectedPaymentMethod());
}

void POSPaymentEntryMasterDataLoadedState::setAmount(double amount)
{
    // Compares exactly and does not round: 10.001 replaces 10 and signals a change.
    if (m_amount == amount)
        return;
    m_amount = amount;
    emit amountChanged();
}

void POSPaymentEntryMasterDataLoadedState::setReferenceNo(const QString &referenceNo)
{
    if (m_referenceNo == referenceNo)
        return;
    m_referenceNo = referenceNo;
    emit referenceNoChanged();
}

void POSPaymentEntryMasterDataLoadedState::setReferenceDate(const QDateTime &referenceDate)
{
    if (m_referenceDate == referenceDate)
        return;
    m_referenceDate = referenceDate;
    emit referenceDateChanged();
}

QVariantList POSPaymentEntryMasterDataLoadedState::projects() const
{
    return lookupItems(m_masterData.projects);
}

QVariantList POSPaymentEntryMasterDataLoadedState::costCenters() const
{
    return lookupItems(m_masterData.costCenters);
}

// Continues an entry from an earlier state: the base class gets the master data, metadata and
// typed inputs, and a new key is generated. Deriving classes that stand for the same entry must
// overwrite that key.
POSInvoicesLoadedState::POSInvoicesLoadedState(const POSPaymentEntryMasterDataLoadedState &from, QList<POSUnpaidInvoicePtr> invoices,
                                               QList<POSUnpaidInvoicePtr> selectedInvoices)
    : POSPaymentEntryMasterDataLoadedState(from.masterData(), from.invoicesMetaData(), from.inputs())
    , m_invoices(std::move(invoices))
    , m_selectedInvoices(std::move(selectedInvoices))
    , m_entryKey(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // Needed because inputs() leaves the customer out; without it the new state would have none.
    setSelectedCustomer(from.selectedCustomer());
    m_project->setItems(projects());
    m_costCenter->setItems(costCenters());
    // The total is computed from the invoices, so each change of an allocation has to be announced
    // for the bound totals to refresh.
    for (const POSUnpaidInvoicePtr &invoice : m_invoices)
        connect(invoice.get(), &POSUnpaidInvoice::allocatedAmountChanged, this, &POSInvoicesLoadedState::allocationChanged);
    // The unallocated amount also depends on the entered amount, so a new amount counts as an
    // allocation change.
    connect(this, &POSPaymentEntryMasterDataLoadedState::amountChanged, this, &POSInvoicesLoadedState::allocationChanged);
}

// Carries over the chosen project, cost centre and key. The selectors already have their items
// from the constructor by the time this runs.
void POSInvoicesLoadedState::copyDimensionsFrom(const POSInvoicesLoadedState &from)
{
    m_project->setSelectedItem(from.project()->selectedItem());
    m_costCenter->setSelectedItem(from.costCenter()->selectedItem());
    m_entryKey = from.entryKey();
}

void POSInvoicesLoadedState::setSelectedInvoices(QList<POSUnpaidInvoicePtr> selection)
{
    m_selectedInvoices = std::move(selection);
    emit selectedInvoicesChanged();
    // A different selection changes the total even when no single invoice's allocation has
    // changed.
    emit allocationChanged();
}

void POSInvoicesLoadedState::setDeposit(bool deposit)
{
    if (m_isDeposit == deposit)
        return;
    m_isDeposit = deposit;
    emit isDepositChanged();
}

void POSInvoicesLoadedState::setSubmitting(bool submitting)
{
    if (m_isSubmitting == submitting)
        return;
    m_isSubmitting = submitting;
    emit isSubmittingChanged();
}

std::optional<QString> POSInvoicesLoadedState::selectedProjectId() const
{
    return chosenId(*m_project);
}

std::optional<QString> POSInvoicesLoadedState::selectedCostCenterId() const
{
    return chosenId(*m_costCenter);
}

double POSInvoicesLoadedState::totalAllocatedAmount() const
{
    // The leading :: picks the free function. Without it the name would find this member, which
    // takes no arguments.
    return ::totalAllocatedAmount(m_selectedInvoices);
}

POSEntrySubmittedState::POSEntrySubmittedState(const POSInvoicesLoadedState &from, POSPaymentEntryReceipt receipt)
    : POSInvoicesLoadedState(from, from.invoices(), from.selectedInvoices())
    , m_receipt(std::move(receipt))
{
    // Replaces the key the base constructor has just generated, so the submitted state still
    // identifies the entry that was sent.
    copyDimensionsFrom(from);
}

void POSEntrySubmittedState::setPrinting(bool printing)
{
    if (m_isPrinting == printing)
        return;
    m_isPrinting = printing;
    emit isPrintingChanged();
}

// Emits on each call, since the count is different each time.
void POSEntrySubmittedState::countPrint()
{
    ++m_printCount;
    emit printCountChanged();
}
