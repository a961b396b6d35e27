/*
 * Takes a filled entry from the cashier's submit to a recorded payment and a printed receipt, and
 * works through receipts that are still waiting to be printed. Submitting checks the entry, finds
 * the open shift, claims the entry's key on the screen and hands the input and a local record to
 * the sender. The answer then decides whether the claim is released, which notice is shown and
 * whether the state becomes submitted, which starts the print. Waiting receipts are read from the
 * local store, printed one at a time and read again after each attempt. The waits can outlive the
 * screen, so what is needed afterwards is copied or held beforehand.
 */
#include "pos_v3/payment_entry/pos_payment_entry_recording.h"

#include "app_model.h"
#include "configuration/policy_presenter.h"
#include "configuration/send_answer.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/helpers/receipt_print_error.h"
#include "pos_v3/payment_entry/pos_payment_entry_controller.h"

#include <QDateTime>
#include <QPointer>

POSPaymentEntryRecording::POSPaymentEntryRecording(POSPaymentEntryController &screen) : QObject(&screen), m_screen(screen) {}

// Finds the first rule the entry breaks and shows its text: an amount of 0 with a missing
// reference is reported as "short_paid_amount" only. A deposit skips both invoice rules.
bool POSPaymentEntryRecording::validatePaymentEntry(const POSInvoicesLoadedState &state)
{
    QString failure;
    // Written as a negation so that NaN is refused along with zero and negative amounts.
    if (!(state.amount() > 0))
        failure = QStringLiteral("short_paid_amount");
    else if (state.paymentMethodRequiresReference() && state.referenceNo().trimmed().isEmpty())
        failure = QStringLiteral("reference_no_is_required");
    else if (!state.isDeposit() && state.invoices().isEmpty())
        failure = QStringLiteral("no_unpaid_invoices");
    else if (!state.isDeposit() && state.selectedInvoices().isEmpty())
        failure = QStringLiteral("invoices_allocation_is_required");
    if (failure.isEmpty())
        return true;
    // Said until the cashier changes the allocation, sends again, starts anew or leaves.
    m_screen.setSendNotice(POSTexts::text(failure));
    // Marks the notice as a refusal. The notices for a shift that may be closed and for a lost
    // answer do not set this flag.
    m_screen.m_refusalSaid = true;
    return false;
}

// Builds what is sent from the state alone. The mode of payment is looked up by index, so the
// state must hold at least one mode.
POSSubmitPaymentEntryInputModel POSPaymentEntryRecording::submission(const POSInvoicesLoadedState &state, const QString &openShiftId) const
{
    const bool needsReference = state.paymentMethodRequiresReference();
    POSSubmitPaymentEntryInputModel input;
    input.posProfileId = m_screen.m_profileId;
    input.modeOfPayment = state.modeOfPayment().id.value_or(QString());
    input.customerId = state.customerId();
    input.mode = state.mode();
    input.totalAmount = state.amount();
    input.referenceNumber = needsReference ? state.referenceNo() : QString();
    // Without a required reference the date typed on screen is ignored and the current time goes
    // instead.
    input.referenceDate = (needsReference ? state.referenceDate() : QDateTime::currentDateTime()).toString(Qt::ISODateWithMs);
    // Project and cost centre go only with a deposit, and invoice allocations only without one.
    input.projectId = state.isDeposit() ? state.selectedProjectId() : QString();
    input.costCenterId = state.isDeposit() ? state.selectedCostCenterId() : QString();
    input.openShiftId = openShiftId;
    if (!state.isDeposit()) {
        for (const POSUnpaidInvoicePtr &invoice : state.selectedInvoices()) {
            // Only exact zeros are left out, so negative allocations are sent: 30, 0 and -5 give
            // two lines.
            if (invoice->allocatedAmount() != 0)
                input.salesInvoices << POSAllocatedAmountInputModel{invoice->id.value_or(QString()), invoice->allocatedAmount()};
        }
    }
    // The key stays with the state, so another attempt from the same state carries the same local
    // id.
    input.localId = state.entryKey();
    return input;
}

// Takes customer, mode, method and amount from the input, so that the local record agrees with
// what is sent. The values are given by position and must follow the field order of the record.
POSPaymentEntry POSPaymentEntryRecording::localRecord(const POSInvoicesLoadedState &state, const POSSubmitPaymentEntryInputModel &input,
                                                      const QString &shiftId) const
{
    return {shiftId,
            m_screen.m_deps.appModel->userId(),
            input.customerId,
            state.masterData().currency.id.value_or(QString()),
            paymentModeString(input.mode),
            input.modeOfPayment,
            input.totalAmount,
            QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)};
}

QCoro::Task<> POSPaymentEntryRecording::submitPaymentEntry()
{
    const auto entry = m_screen.stateAs<POSInvoicesLoadedState>();
    // The validation comes last because it can replace the notice on screen; a call that is
    // ignored for another reason must not do that.
    if (!entry || m_screen.stateAs<POSEntrySubmittedState>() || entry->isSubmitting() || !m_screen.m_deps.sender
        || !validatePaymentEntry(*entry))
        co_return;
    // Set before the first wait, so that a second submit during the shift lookup is turned away by
    // the check above.
    entry->setSubmitting(true);
    const QPointer<POSPaymentEntryController> self(&m_screen);
    POSDatabaseController database = m_screen.m_deps.session->dbController();
    const QString userId = m_screen.m_deps.appModel->userId();
    const auto shifts = co_await database.getPOSShiftRepository();
    const std::optional<POSOpenShift> shift = co_await shifts->getOpenShift(userId);
    // The sender was there before the waits but is tested again, since it is used only after them.
    if (!self || !m_screen.m_deps.sender) {
        entry->setSubmitting(false);
        co_return;
    }
    if (!shift) {
        entry->setSubmitting(false);
        m_screen.toast(POSTexts::text(QStringLiteral("no_open_session")));
        co_return;
    }
    const POSSubmitPaymentEntryInputModel input = submission(*entry, shift->openShiftId);
    // Claimed before the sender is called, so the screen already knows which entry is on its way
    // while the answer is awaited.
    m_screen.setClaimedEntry(input.localId.value_or(QString()));
    m_screen.setSendNotice({});
    // Copied out of the screen because the closed-shift message below is shown even when the
    // screen no longer exists.
    const QPointer<PolicyPresenter> presenter = m_screen.m_deps.presenter;
    const POSUnrecordedNotice::Confirm confirm = m_screen.m_deps.confirm;
    auto sending = m_screen.m_deps.sender->submitPaymentEntry(input, localRecord(*entry, input, shift->openShiftId));
    const POSRecordSender::EntryAnswer answer = co_await std::move(sending);
    // The entry is held by a shared pointer, so this is valid whether or not the screen is still
    // there.
    entry->setSubmitting(false);
    if (answer.gate != POSShiftGate::Open) {
        // Nothing went into a shift that is closed, being closed or may be closed: said by name, even
        // when the screen has gone with its shift.
        const QString record = QStringLiteral("this_payment_entry");
        if (self) {
            m_screen.setClaimedEntry({});
            // Only this gate leaves a lasting notice on the screen. The others are told through
            // the presenter alone.
            if (answer.gate == POSShiftGate::MayBeClosed)
                m_screen.setSendNotice(POSUnrecordedNotice::text(answer.gate, record));
        }
        co_await POSUnrecordedNotice::tell(answer.gate, record, presenter, confirm);
        co_return;
    }
    // Gone with its screen, the entry is as the sender wrote it down.
    if (!self)
        co_return;
    if (!answer.recorded) {
        // Not written down, so not sent: the entry is the cashier's to send again.
        m_screen.setClaimedEntry({});
        m_screen.setSendNotice(POSTexts::text(QStringLiteral("payment_entry_not_recorded")));
        m_screen.m_refusalSaid = true;
        co_return;
    }
    if (answer.sent.isUnknown()) {
        // The service keeps an entry once per local id: a lost answer stays said, and Submit resends
        // the entry as it went, which stays on screen meanwhile.
        if (mayHaveReachedService(answer.sent, m_screen.m_deps.errorPolicy))
            m_screen.setSendNotice(POSTexts::text(QStringLiteral("payment_entry_answer_lost")));
        // The claim is kept here, unlike in the other outcomes handled while the screen exists.
        co_return;
    }
    // From here the outcome is known, accepted or refused, so the claim can be released.
    m_screen.setClaimedEntry({});
    if (answer.sent.isRefused()) {
        // No entry was made: why stays said until the cashier acts, as a refusal before sending does.
        m_screen.setSendNotice(answer.sent.reason);
        m_screen.m_refusalSaid = true;
        co_return;
    }
    const POSPaymentEntryReceipt receipt = answer.sent.data ? answer.sent.data->toDomainModel() : POSPaymentEntryReceipt{};
    // Must come before printing, because printReceipt() looks for the submitted state on the
    // screen and returns at once without it.
    m_screen.setState(makePaymentEntryState<POSEntrySubmittedState>(*entry, receipt));
    co_await printReceipt();
}

// Prints the submitted entry's receipt, right after submission or again later. After the wait it
// uses only local copies and shared pointers, never the screen.
QCoro::Task<> POSPaymentEntryRecording::printReceipt()
{
    const auto submitted = m_screen.stateAs<POSEntrySubmittedState>();
    if (!submitted || submitted->isPrinting())
        co_return;
    submitted->setPrinting(true);
    // The entry's receipt is the service's own text: reprinting it needs no supervisor.
    bool printed = false;
    // The screen may close while the receipt renders: the printer and the state outlive it.
    const std::shared_ptr<POSPrinterController> printer = m_screen.m_deps.printer;
    const LoggerWithTag logger = m_screen.m_logger;
    try {
        QCoro::Task<bool> printing = printer->printReceipt(submitted->receipt().receipt, std::nullopt);
        printed = co_await std::move(printing);
    } catch (const ReceiptPrintError &error) {
        logger.error(QStringLiteral("The receipt was not printed: ") + QString::fromUtf8(error.what()));
    }
    // Also reached after a ReceiptPrintError, so a failed print can be tried again.
    submitted->setPrinting(false);
    // A print that returned false or failed is not counted.
    if (printed)
        submitted->countPrint();
}

QString POSPaymentEntryRecording::waitingReceiptsText() const
{
    if (m_waitingReceipts.isEmpty())
        return {};
    return POSTexts::text(QStringLiteral("payment_entry_receipts_waiting"), {QString::number(m_waitingReceipts.size())});
}

QCoro::Task<> POSPaymentEntryRecording::loadWaitingReceipts()
{
    const QPointer<POSPaymentEntryController> self(&m_screen);
    // Numbers this read. Of two overlapping reads only the later one stores its list, whichever
    // finishes first.
    const int read = ++m_waitingReceiptsRead;
    POSDatabaseController database = m_screen.m_deps.session->dbController();
    const QString userId = m_screen.m_deps.appModel->userId();
    const auto repository = co_await database.getPOSTransactionRepository();
    if (!self)
        co_return;
    auto reading = repository->getWaitingReceipts(userId);
    QList<POSWaitingReceipt> receipts = co_await std::move(reading);
    if (!self || read != m_waitingReceiptsRead)
        co_return;
    m_waitingReceipts = std::move(receipts);
    emit m_screen.waitingReceiptsChanged();
}

QCoro::Task<> POSPaymentEntryRecording::printWaitingReceipt()
{
    // One print at a time: a second call while the first is running would take the same receipt
    // and print it twice.
    if (m_waitingReceipts.isEmpty() || m_printingWaitingReceipt)
        co_return;
    // A copy, because the list can be replaced by a new read while this receipt is printing.
    const POSWaitingReceipt waiting = m_waitingReceipts.constFirst();
    m_printingWaitingReceipt = true;
    emit m_screen.waitingReceiptsChanged();
    // The screen may close while the receipt renders: the printer and the store outlive it.
    const QPointer<POSPaymentEntryController> self(&m_screen);
    const std::shared_ptr<POSPrinterController> printer = m_screen.m_deps.printer;
    const LoggerWithTag logger = m_screen.m_logger;
    POSDatabaseController database = m_screen.m_deps.session->dbController();
    try {
        QCoro::Task<bool> printing = printer->printReceipt(waiting.receipt, std::nullopt);
        // Marked as printed only after the printer reports success. A false result leaves the
        // receipt in the store, to be offered again.
        if (co_await std::move(printing)) {
            const auto repository = co_await database.getPOSTransactionRepository();
            auto marking = repository->setReceiptPrinted(waiting.localId);
            co_await std::move(marking);
        }
    } catch (const std::exception &error) {
        logger.error(QStringLiteral("The receipt of payment entry %1 was not printed: ").arg(waiting.localId) + QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    m_printingWaitingReceipt = false;
    emit m_screen.waitingReceiptsChanged();
    // Reading the store again is what takes a marked receipt off the list. One that failed is
    // still there and can be retried.
    auto loading = loadWaitingReceipts();
    co_await std::move(loading);
}
