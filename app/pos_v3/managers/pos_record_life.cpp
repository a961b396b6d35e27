/*
 * Carries one record from build to receipt as a chain of coroutines that call back into the screen
 * through its Kind. What store returns goes to the screen. complete then runs the Kind's submit,
 * which is expected to come back through send, followed by finish and print. The object may be
 * destroyed during a wait, so each coroutine takes a QPointer to itself beforehand and checks it
 * before touching members again. The states are held by shared pointer, so their loading flag can
 * be cleared even then.
 */
#include "pos_v3/managers/pos_record_life.h"

#include "app_model.h"
#include "configuration/policy_presenter.h"
#include "configuration/detached_task.h"
#include "configuration/send_answer.h"
#include "pos_v3/controllers/pos_printer_controller.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/managers/pos_record_sender.h"
#include "pos_v3/managers/pos_unrecorded_notice.h"
#include "string_extensions.h"

#include <QPointer>

// The printer is built from the copied m_services, so that member must stay declared before
// m_printer.
POSRecordLife::POSRecordLife(Kind kind, const POSScreenServices &services, LoggerWithTag logger, QObject *parent)
    : QObject(parent), m_kind(std::move(kind)), m_services(services), m_logger(std::move(logger)),
      m_printer(std::make_shared<POSPrinterController>(m_services.printService))
{
}

POSRecordLife::~POSRecordLife() = default;

POSRecorded &POSRecordLife::recordOf(POSTransactionsInitialState &state)
{
    // Casting to a reference throws std::bad_cast for a state that carries no record; callers get
    // no null to check.
    return dynamic_cast<POSRecorded &>(state);
}

bool POSRecordLife::isOnline() const
{
    // No source, or one without this property, counts as offline.
    return m_services.onlineSource && m_services.onlineSource->property("isOnline").toBool();
}

QCoro::Task<std::optional<POSRecordLife::Stored>> POSRecordLife::store(std::shared_ptr<POSTransactionsInitialState> busy, Build build,
                                                                       StillCurrent isCurrent)
{
    const QPointer<POSRecordLife> self(this);
    busy->setLoading(true);
    auto asking = m_services.deviceId();
    const QString deviceId = co_await std::move(asking);
    if (!self || !isCurrent()) {
        busy->setLoading(false);
        co_return std::nullopt;
    }
    // Built only after the device id has come and the screen is confirmed current, with no wait in
    // between.
    POSTransaction record = build(deviceId);
    // Copied before the next wait: the code after it logs and tells the cashier even when this
    // object has gone.
    const LoggerWithTag logger = m_logger;
    const QString notStored = m_kind.notStoredLog;
    const QString recordName = m_kind.recordName;
    const QPointer<PolicyPresenter> presenter = m_services.presenter;
    const POSScreenServices::Confirm confirm = m_services.confirm;
    POSRecordSender::StoredTransaction stored;
    try {
        // The sender takes the record by reference across its own waits, so it has to live in this
        // frame.
        auto storing = m_services.sender->storeTransaction(record);
        stored = co_await std::move(storing);
    } catch (const std::exception &error) {
        logger.error(notStored + QString::fromUtf8(error.what()));
    }
    busy->setLoading(false);
    if (stored.gate != POSShiftGate::Open) {
        // Said even when the screen has gone with its shift: the cashier may hold the money of it.
        if (self && stored.gate == POSShiftGate::MayBeClosed)
            m_kind.setSendNotice(POSUnrecordedNotice::text(stored.gate, recordName));
        startDetached(POSUnrecordedNotice::tell(stored.gate, recordName, presenter, confirm), logger);
        co_return std::nullopt;
    }
    // A record stored as the screen went is the sync's once its claim goes with this frame.
    if (!stored.saved || !self || !isCurrent())
        co_return std::nullopt;
    co_return Stored{std::move(record), std::move(stored.claim)};
}

QCoro::Task<bool> POSRecordLife::send(std::shared_ptr<POSTransactionsInitialState> created, ValidateTransactionInputModel request, bool timed)
{
    // The reference outlasts the wait because this coroutine holds the state by value.
    POSRecorded &recorded = recordOf(*created);
    const POSTransaction record = recorded.transaction;
    const QPointer<POSRecordLife> self(this);
    created->setLoading(true);
    m_kind.setSendNotice({});
    // The claim is copied here. The sender drops its copy when it stops waiting; the state's own
    // still keeps the sync off the record for another try.
    auto sending = m_services.sender->submitTransaction(record, std::move(request), recorded.claim, timed);
    const SendAnswer<POSDraftInvoiceOutputModel> answer = co_await std::move(sending);
    created->setLoading(false);
    // Gone with its screen, the record is as the sender wrote it down.
    if (!self)
        co_return false;
    if (answer.isTaken())
        co_return true;
    if (answer.isRefused()) {
        // The cashier may have moved on during the wait; a refusal must not reopen a record that
        // is no longer the one on screen.
        if (m_kind.created() == created) {
            m_kind.reopen(created);
            m_kind.setSendNotice(POSTexts::text(m_kind.refusedKey, {StringExtensions::isolated(answer.reason)}));
        }
        co_return false;
    }
    // Only a sale goes off forced online mode: the sync sends it, and the service keeps one sale per local id.
    if (!record.forceOnline) {
        m_services.presenter->showToast(POSTexts::text(QStringLiteral("sale_queued_after_lost_answer")));
        // Dropping the state's claim frees the record for the sync; while held, it would keep the
        // queued record from going out.
        recorded.claim.reset();
        co_return true;
    }
    if (mayHaveReachedService(answer, m_services.policy))
        m_kind.setSendNotice(POSTexts::text(m_kind.answerLostKey));
    co_return false;
}

QCoro::Task<> POSRecordLife::complete()
{
    const auto created = m_kind.created();
    if (!created || m_kind.submitted())
        co_return;
    const QPointer<POSRecordLife> self(this);
    const std::optional<QString> localId = recordOf(*created).transaction.posTransactionId;
    // Without the first test, a record with no id would match an m_takenId that is still empty and
    // pass as taken unsent.
    bool taken = localId && m_takenId == localId;
    if (!taken) {
        auto submission = m_kind.submit();
        taken = co_await std::move(submission);
        if (taken && self)
            m_takenId = localId;
    }
    if (!taken || !self)
        co_return;
    auto finishing = m_kind.finish();
    const bool finished = co_await std::move(finishing);
    if (finished && self)
        co_await print();
}

QCoro::Task<> POSRecordLife::print()
{
    const auto submitted = m_kind.submitted();
    // A press while the receipt prints would print it again without the supervisor's code.
    if (!submitted || submitted->isLoading())
        co_return;
    const QPointer<POSRecordLife> self(this);
    // At count 0 no code is asked. A successful print makes it 1, so the next one needs the code.
    if (submitted->printCount() > 0) {
        const bool granted = co_await m_services.appModel->checkTOTPFeature(reprintFeature);
        if (!self)
            co_return;
        if (!granted) {
            m_kind.refuseReprint();
            co_return;
        }
    }
    submitted->setLoading(true);
    // Read before the wait, while m_kind is certain to exist; the Kind must supply a customer, as
    // it is dereferenced below.
    const Receipt receipt = m_kind.receipt(*submitted);
    bool printed = false;
    std::optional<QString> failure;
    // The screen may close while the print dialog is open: the printer and the state outlive it.
    const std::shared_ptr<POSPrinterController> printer = m_printer;
    const LoggerWithTag logger = m_logger;
    try {
        auto printing = printer->printTransactionReceipt(*m_services.appModel, receipt.cart, *receipt.customer, !isOnline(), receipt.format,
                                                         recordOf(*submitted).transaction);
        printed = co_await std::move(printing);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    submitted->setLoading(false);
    // The record is stored and sent; a printer fault must not escape a shortcut that did not wait.
    if (failure) {
        logger.error(QStringLiteral("The receipt was not printed: ") + *failure);
        if (self && m_services.presenter) {
            auto dialog = m_services.presenter->showErrorDialog(POSTexts::text(QStringLiteral("print_failed")), *failure);
            // Not awaited, so print ends while the dialog is still open.
            QCoro::connect(std::move(dialog), this, [] {});
        }
    }
    // A failed print leaves the count alone: a first receipt that failed at 0 can be tried again
    // without the code.
    if (printed)
        submitted->setPrintCount(submitted->printCount() + 1);
}
