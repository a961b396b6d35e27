/*
 * Runs the payment entry screen by replacing one state object as the entry moves from initial
 * through master data and invoices to submitted. Loading is handed to the loader, sending and
 * receipts to the recording, both built on this controller, while edits of customer, mode, deposit
 * and amount are handled here. A claimed entry id blocks those edits. Operations that wait are
 * coroutines started without being awaited, so code that touches the controller after a wait first
 * checks that it still exists.
 */
#include "pos_v3/payment_entry/pos_payment_entry_controller.h"

#include "app_model.h"
#include "app_router.h"
#include "pos_v3/managers/pos_shift_navigation.h"
#include "configuration/detached_task.h"
#include "configuration/policy_presenter.h"
#include "controls/app_dialog_service.h"
#include "generic_listing/listing_item_selector.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/helpers/print_service.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "screen_services.h"

#include <QCoroTimer>
#include <QPointer>

#include <cmath>

namespace {

POSPaymentEntryController::Dependencies runningApp()
{
    const ScreenServices services = ScreenServices::current();
    // Without a session manager both session and sender stay null. The missing session makes the
    // constructor throw; a missing sender is tolerated.
    POSSessionManager *manager = services.posSessionManager ? services.posSessionManager() : nullptr;
    // The screens' print service, as the sales and return screens print through.
    return {&services.model(), manager ? manager->session() : nullptr, services.errorPolicy(), services.presenter,
            std::make_shared<POSPrinterController>(PrintService::forScreens()), manager ? manager->sender() : nullptr,
            &AppDialogService::confirm};
}

} // namespace

POSPaymentEntryController::POSPaymentEntryController(QObject *parent) : POSPaymentEntryController(runningApp(), parent) {}

POSPaymentEntryController::POSPaymentEntryController(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies))
{
    // Checked before anything else is set up, since the connections below dereference the session.
    if (!m_deps.session)
        throw std::logic_error("The payment entry needs a point-of-sale session");
    // Both helpers must exist before the first loadWaitingReceipts() below, which goes straight to
    // m_recording.
    m_loader = new POSPaymentEntryLoader(*this);
    m_recording = new POSPaymentEntryRecording(*this);
    // notice() is put together from several sources, so each source's change signal is passed on
    // as noticeChanged; a further part of the text needs its own connection here.
    connect(this, &POSPaymentEntryController::sendNoticeChanged, this, &POSPaymentEntryController::noticeChanged);
    connect(this, &POSPaymentEntryController::entryLockedChanged, this, &POSPaymentEntryController::noticeChanged);
    if (m_deps.sender) {
        connect(m_deps.sender, &POSRecordSender::pendingEntriesChanged, this, &POSPaymentEntryController::noticeChanged);
        // An answer the sender wrote down may have brought a receipt no screen printed.
        connect(m_deps.sender, &POSRecordSender::pendingEntriesChanged, this, [this] { start(loadWaitingReceipts()); });
    }
    start(loadWaitingReceipts());
    // Nothing more is paid into a closed shift: the screen goes, whoever closed it.
    connect(m_deps.session.get(), &POSSession::shiftClosed, this, &POSPaymentEntryController::shiftEnded);
    // Queued because nobody can have connected to shiftEnded while the constructor still runs; a
    // direct emit would be lost and the screen would stay open on a closed shift.
    if (m_deps.session->isShiftClosed())
        QMetaObject::invokeMethod(this, &POSPaymentEntryController::shiftEnded, Qt::QueuedConnection);
}

bool POSPaymentEntryController::isEntryLocked() const
{
    return !m_claimedEntry.isEmpty();
}

QString POSPaymentEntryController::notice() const
{
    // Each part that applies gets its own line, and the result is empty when none does. The sender
    // may be null, in which case it adds no warning.
    QStringList said;
    if (!m_sendNotice.isEmpty())
        said << m_sendNotice;
    if (isEntryLocked())
        said << POSTexts::text(QStringLiteral("payment_entry_kept_as_sent"));
    if (const QString warning = m_deps.sender ? m_deps.sender->unsentEntriesWarning() : QString(); !warning.isEmpty())
        said << warning;
    return said.join(QLatin1Char('\n'));
}

void POSPaymentEntryController::explainLock() const
{
    if (isEntryLocked())
        toast(POSTexts::text(QStringLiteral("payment_entry_kept_as_sent")));
}

QString POSPaymentEntryController::stateName() const
{
    // The cast behind stateAs also matches derived states, so the later stages are asked for
    // first; a more general test placed above them could hide them.
    if (stateAs<POSEntrySubmittedState>())
        return QStringLiteral("submitted");
    if (stateAs<POSInvoicesLoadedState>())
        return QStringLiteral("invoicesLoaded");
    if (stateAs<POSPaymentEntryMasterDataLoadedState>())
        return QStringLiteral("masterDataLoaded");
    return QStringLiteral("initial");
}

void POSPaymentEntryController::setState(POSPaymentEntryStatePtr state)
{
    // Taken before the move, because stateName() reads m_state and would otherwise log the new
    // state on both sides.
    const QString before = stateName();
    m_state = std::move(state);
    m_logger.info(QStringLiteral("State transition: ") + before + QStringLiteral(" -> ") + stateName());
    emit stateChanged();
}

QCoro::Task<> POSPaymentEntryController::getMasterData()
{
    return m_loader->getMasterData();
}

QCoro::Task<> POSPaymentEntryController::getUnpaidInvoices()
{
    return m_loader->getUnpaidInvoices();
}

void POSPaymentEntryController::selectCustomer(const ListingItemOutputModel &customer)
{
    if (isEntryLocked())
        return;
    if (const auto loaded = stateAs<POSPaymentEntryMasterDataLoadedState>())
        loaded->setSelectedCustomer(customer);
}

void POSPaymentEntryController::allocate(double amount, const QList<POSUnpaidInvoicePtr> &invoices,
                                         const QList<POSUnpaidInvoicePtr> &selection)
{
    // Everything is reset first so that an invoice dropped from the selection keeps no old amount.
    // Views bound to a selected invoice may therefore see 0 in passing.
    for (const POSUnpaidInvoicePtr &invoice : invoices)
        invoice->setAllocatedAmount(0);
    double remaining = amount;
    for (const POSUnpaidInvoicePtr &invoice : selection) {
        const double outstanding = invoice->outstandingAmount;
        const double sign = outstanding > 0 ? 1 : (outstanding < 0 ? -1 : 0);
        // An amount of 100 over invoices of 60, 70 and 50 covers the first in full and leaves 40;
        // 40 - 70 is below 0, so the second takes the 40, and the third gets 0.
        const double allocated = remaining - std::abs(outstanding) < 0 ? remaining * sign : outstanding;
        invoice->setAllocatedAmount(allocated);
        remaining -= allocated;
    }
}

void POSPaymentEntryController::allocateInvoices()
{
    if (isEntryLocked())
        return;
    // A changed allocation makes a different entry, so the refusal no longer applies. A notice
    // about a lost answer stays, as its flag is not set.
    if (m_refusalSaid)
        setSendNotice({});
    if (const auto loaded = stateAs<POSInvoicesLoadedState>())
        allocate(loaded->amount(), loaded->invoices(), loaded->selectedInvoices());
}

void POSPaymentEntryController::disableDepositMode()
{
    if (const auto loaded = stateAs<POSInvoicesLoadedState>())
        loaded->setDeposit(false);
}

QCoro::Task<> POSPaymentEntryController::clearCustomer()
{
    if (isEntryLocked())
        co_return;
    // The new state gets the inputs but neither customer nor invoices, which is what clears them.
    // clearSelections() passes no inputs and so starts the entry afresh.
    if (const auto loaded = stateAs<POSPaymentEntryMasterDataLoadedState>())
        setState(
            makePaymentEntryState<POSPaymentEntryMasterDataLoadedState>(loaded->masterData(), loaded->invoicesMetaData(), loaded->inputs()));
    co_return;
}

QCoro::Task<> POSPaymentEntryController::clearSelections()
{
    const auto loaded = stateAs<POSPaymentEntryMasterDataLoadedState>();
    if (!loaded)
        co_return;
    const POSPaymentEntryMasterData masterData = loaded->masterData();
    const ListingMetaDataOutputModel metaData = loaded->invoicesMetaData();
    auto loading = makePaymentEntryState<POSPaymentEntryInitialState>();
    loading->setLoading(true);
    setState(loading);
    // The loading indicator replaces the old entry for one frame, so no view keeps its inputs.
    const QPointer<POSPaymentEntryController> self(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    // The controller may be gone after the wait, so self is tested before m_state is touched.
    // Comparing with this very loading object keeps a state set meanwhile, for example by a
    // reload, from being overwritten.
    if (self && m_state == loading)
        setState(makePaymentEntryState<POSPaymentEntryMasterDataLoadedState>(masterData, metaData));
}

QCoro::Task<> POSPaymentEntryController::submitPaymentEntry()
{
    return m_recording->submitPaymentEntry();
}

QCoro::Task<> POSPaymentEntryController::printReceipt()
{
    return m_recording->printReceipt();
}

const QList<POSWaitingReceipt> &POSPaymentEntryController::waitingReceipts() const
{
    return m_recording->waitingReceipts();
}

QString POSPaymentEntryController::waitingReceiptsText() const
{
    return m_recording->waitingReceiptsText();
}

bool POSPaymentEntryController::isPrintingWaitingReceipt() const
{
    return m_recording->isPrintingWaitingReceipt();
}

QCoro::Task<> POSPaymentEntryController::loadWaitingReceipts()
{
    return m_recording->loadWaitingReceipts();
}

QCoro::Task<> POSPaymentEntryController::printWaitingReceipt()
{
    return m_recording->printWaitingReceipt();
}

void POSPaymentEntryController::toast(const QString &text) const
{
    if (m_deps.presenter)
        m_deps.presenter->showToast(text);
}

void POSPaymentEntryController::start(QCoro::Task<> task) const
{
    startDetached(std::move(task), m_logger);
}

void POSPaymentEntryController::reload()
{
    start(getMasterData());
}

void POSPaymentEntryController::loadUnpaidInvoices()
{
    start(getUnpaidInvoices());
}

void POSPaymentEntryController::clearCustomerNow()
{
    start(clearCustomer());
}

void POSPaymentEntryController::newEntry()
{
    // Not refused while the entry is locked: this is how the cashier leaves an entry whose answer
    // never came. Dropping the claim unlocks the edits.
    setSendNotice({});
    setClaimedEntry({});
    start(clearSelections());
}

void POSPaymentEntryController::setClaimedEntry(const QString &localId)
{
    if (m_claimedEntry == localId)
        return;
    // An empty id replaces the claim with an empty one, which lets go of the entry. Without a
    // sender there is nothing to claim from, yet the id below still locks the screen.
    m_entryClaim = localId.isEmpty() || !m_deps.sender ? POSRecordClaim() : m_deps.sender->claimPaymentEntry(localId);
    m_claimedEntry = localId;
    emit entryLockedChanged();
}

void POSPaymentEntryController::setSendNotice(const QString &notice)
{
    // Reset even when the text is unchanged, so code that announces a refusal has to set the flag
    // after this call.
    m_refusalSaid = false;
    if (m_sendNotice == notice)
        return;
    m_sendNotice = notice;
    emit sendNoticeChanged();
}

void POSPaymentEntryController::submit()
{
    start(submitPaymentEntry());
}

void POSPaymentEntryController::print()
{
    start(printReceipt());
}

void POSPaymentEntryController::printWaiting()
{
    start(printWaitingReceipt());
}

void POSPaymentEntryController::setReceive(bool receive)
{
    if (isEntryLocked())
        return;
    const auto loaded = stateAs<POSPaymentEntryMasterDataLoadedState>();
    const POSPaymentMode mode = receive ? POSPaymentMode::Receive : POSPaymentMode::Pay;
    // Stopping on an unchanged mode keeps a view that writes the same value back from reloading
    // the invoices and losing the deposit setting.
    if (!loaded || loaded->mode() == mode)
        return;
    loaded->setMode(mode);
    disableDepositMode();
    start(getUnpaidInvoices());
}

void POSPaymentEntryController::setDeposit(bool deposit)
{
    if (isEntryLocked())
        return;
    const auto loaded = stateAs<POSInvoicesLoadedState>();
    if (!loaded || loaded->isDeposit() == deposit)
        return;
    loaded->setDeposit(deposit);
    // With the selection empty, the allocation that follows only resets, so every loaded invoice
    // ends at 0.
    loaded->setSelectedInvoices({});
    allocateInvoices();
}

void POSPaymentEntryController::setAmount(double amount)
{
    if (isEntryLocked())
        return;
    if (const auto loaded = stateAs<POSPaymentEntryMasterDataLoadedState>()) {
        // Stored first because allocateInvoices() reads the amount back from the state. Before
        // invoices are loaded, the amount is just kept.
        loaded->setAmount(amount);
        allocateInvoices();
    }
}

void POSPaymentEntryController::selectPerson(bool isOnline)
{
    // Asked before the lock, so being offline is reported even for a locked entry.
    if (!isOnline) {
        m_deps.errorPolicy.showNoInternetConnectionPopup();
        return;
    }
    const auto loaded = stateAs<POSPaymentEntryMasterDataLoadedState>();
    if (!loaded || isEntryLocked())
        return;
    ListingItemSelector::Options options;
    // Copied so that the filter callback holds its own value and does not reach into a controller
    // that may be gone when it runs.
    const QString profileId = m_profileId;
    options.initialFilters = [profileId]() -> QCoro::Task<QVariantMap> { co_return QVariantMap{{QStringLiteral("pos_profile_id"), profileId}}; };
    options.title = POSTexts::text(QStringLiteral("select_customer"));
    options.hintText = POSTexts::text(QStringLiteral("listing_customer_search_hint"));
    const QPointer<POSPaymentEntryController> self(this);
    options.onChosen = [self](const ListingItemOutputModel &row) {
        if (self)
            self->selectCustomer(row);
    };
    // The lambda captures nothing and takes its values as parameters: a coroutine copies
    // parameters into its frame, while captures would die with the temporary lambda at the first
    // suspension.
    start([](QPointer<POSPaymentEntryController> controller, ListingItemSelector::Options chosen) -> QCoro::Task<> {
        QCoro::Task<> picking = ListingItemSelector::show(ScreenServices::current(), std::move(chosen));
        co_await std::move(picking);
        if (!controller)
            co_return;
        // Read again after the picker closes, since the state may have been replaced while it was
        // open. Choosing a row only stores the customer; the invoices are loaded here.
        const auto state = controller->stateAs<POSPaymentEntryMasterDataLoadedState>();
        if (state && state->hasCustomer())
            co_await controller->getUnpaidInvoices();
    }(self, std::move(options)));
}

void POSPaymentEntryController::openCustomerDocument() const
{
    const auto loaded = stateAs<POSPaymentEntryMasterDataLoadedState>();
    if (!loaded || loaded->customerPdfUrl().isEmpty())
        return;
    // Gathered by value up front, so the navigation needs neither the controller nor its state
    // once started.
    const QVariantMap properties{{QStringLiteral("title"), loaded->customerName()},
                                 {QStringLiteral("url"), loaded->customerPdfUrl().toString()}};
    start([](QVariantMap opened) -> QCoro::Task<> {
        co_await AppRouter::instance().normalNavigate(QUrl(QStringLiteral("qrc:/Vendora/pdf/BasicPdfScreen.qml")), opened);
    }(properties));
}

void POSPaymentEntryController::openCloseShift()
{
    // Nothing is cleaned up here: if the shift does get closed, the session's shiftClosed signal
    // ends this screen through shiftEnded.
    start(POSShiftNavigation::closeShiftOfSession());
}
