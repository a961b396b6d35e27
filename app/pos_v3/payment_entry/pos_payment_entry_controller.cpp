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
#include "pos_v3/helpers/receipt_print_error.h"
#include "pos_v3/models/as_fixed_str.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "screen_services.h"

#include <QCoroTimer>
#include <QPointer>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

// A state leaves after the views have let go of it: they may still read it while it is replaced.
template<typename S, typename... Args>
std::shared_ptr<S> makeState(Args &&...args)
{
    return std::shared_ptr<S>(new S(std::forward<Args>(args)...), [](S *state) { state->deleteLater(); });
}

std::optional<QString> propertyValue(const ListingItemOutputModel &item, const QString &id)
{
    for (const ListingItemPropertyOutputModel &property : item.data.value_or(QList<ListingItemPropertyOutputModel>{})) {
        if (property.id == id)
            return property.value;
    }
    return std::nullopt;
}

std::optional<double> number(const std::optional<QString> &text)
{
    bool ok = false;
    const double value = text ? text->toDouble(&ok) : 0;
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

POSPaymentEntryController::Dependencies runningApp()
{
    const ScreenServices services = ScreenServices::current();
    POSSessionManager *manager = services.posSessionManager ? services.posSessionManager() : nullptr;
    // The screens' print service, as the sales and return screens print through.
    return {&services.model(), manager ? manager->session() : nullptr, services.errorPolicy(), services.presenter,
            std::make_shared<POSPrinterController>(PrintService::forScreens()), manager ? manager->sender() : nullptr,
            &AppDialogService::confirm};
}

} // namespace

POSPaymentEntryController::POSPaymentEntryController(QObject *parent) : POSPaymentEntryController(runningApp(), parent) {}

POSPaymentEntryController::POSPaymentEntryController(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
    , m_client(m_logger, *m_deps.appModel)
    , m_metaDataClient(m_logger, *m_deps.appModel, invoicesListingName)
    , m_listingClient(m_logger, *m_deps.appModel, invoicesListingName)
{
    if (!m_deps.session)
        throw std::logic_error("The payment entry needs a point-of-sale session");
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
    if (m_deps.session->isShiftClosed())
        QMetaObject::invokeMethod(this, &POSPaymentEntryController::shiftEnded, Qt::QueuedConnection);
}

bool POSPaymentEntryController::isEntryLocked() const
{
    return !m_claimedEntry.isEmpty();
}

QString POSPaymentEntryController::notice() const
{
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
    const QString before = stateName();
    m_state = std::move(state);
    m_logger.info(QStringLiteral("State transition: ") + before + QStringLiteral(" -> ") + stateName());
    emit stateChanged();
}

QCoro::Task<QString> POSPaymentEntryController::getPOSProfileId()
{
    POSDatabaseController database = m_deps.session->dbController();
    const QString userId = m_deps.appModel->userId();
    const auto repository = co_await database.getPOSShiftRepository();
    const std::optional<POSOpenShift> shift = co_await repository->getOpenShift(userId);
    co_return shift ? shift->profile.id.value_or(QString()) : QString();
}

QCoro::Task<> POSPaymentEntryController::getMasterData()
{
    const auto loading = stateAs<POSPaymentEntryInitialState>();
    loading->setLoading(true);
    const QPointer<POSPaymentEntryController> self(this);
    const QString profileId = co_await getPOSProfileId();
    if (!self)
        co_return;
    m_profileId = profileId;
    emit profileIdChanged();
    const auto masterData = co_await m_deps.errorPolicy.call(m_client.getPaymentEntryMasterData(m_profileId));
    if (!self)
        co_return;
    std::optional<ApiResult<ListingMetaDataOutputModel>> metaData;
    if (masterData && masterData->isSuccess)
        metaData = co_await m_deps.errorPolicy.call(m_metaDataClient.getMetaData());
    loading->setLoading(false);
    if (!self || !masterData)
        co_return;
    if (!masterData->isSuccess) {
        loading->setError(masterData->error ? masterData->error->message : std::nullopt);
        co_return;
    }
    if (!metaData)
        co_return;
    if (!metaData->isSuccess) {
        loading->setError(metaData->error ? metaData->error->message : std::nullopt);
        co_return;
    }
    const POSPaymentEntryMasterData domain = masterData->data ? masterData->data->toDomainModel() : POSPaymentEntryMasterData{};
    // A fresh entry: one that went is the sender's to finish.
    setClaimedEntry({});
    setState(validateMasterData(domain, metaData->data));
}

POSPaymentEntryStatePtr POSPaymentEntryController::validateMasterData(const POSPaymentEntryMasterData &masterData,
                                                                     const std::optional<ListingMetaDataOutputModel> &metaData) const
{
    if (!metaData)
        return makeState<POSPaymentEntryInitialState>();
    if (masterData.modesOfPayment.isEmpty()) {
        auto failed = makeState<POSPaymentEntryInitialState>();
        failed->setError(POSTexts::text(QStringLiteral("pos_no_payment_methods")));
        return failed;
    }
    return makeState<POSPaymentEntryMasterDataLoadedState>(masterData, *metaData);
}

void POSPaymentEntryController::selectCustomer(const ListingItemOutputModel &customer)
{
    if (isEntryLocked())
        return;
    if (const auto loaded = stateAs<POSPaymentEntryMasterDataLoadedState>())
        loaded->setSelectedCustomer(customer);
}

ListingParams POSPaymentEntryController::listParams(const POSPaymentEntryMasterDataLoadedState &state)
{
    const QString mode = paymentModeString(state.mode());
    const QVariantMap initialValues{{QStringLiteral("pos_profile_id"), m_profileId},
                                    {QStringLiteral("customer_id"), state.customerId()},
                                    {QStringLiteral("mode"), QStringList{mode}}};
    m_filterControllers = ListingControllerFactory::createFiltersControllers(initialValues, state.invoicesMetaData());
    ListingParams params = ListingControllerFactory::getFiltersControllersValues(m_filterControllers, state.invoicesMetaData());
    // The invoices are the chosen customer's still to pay, also where the listing leaves a filter undescribed.
    const ListingParams asked{{QStringLiteral("pos_profile_id"), {m_profileId}},
                              {QStringLiteral("customer_id"), {state.customerId()}},
                              {QStringLiteral("mode"), {mode}}};
    for (const auto &[id, values] : asked) {
        const bool sent = std::ranges::any_of(params, [&id](const auto &param) { return param.first == id; });
        if (!sent && !values.constFirst().isEmpty())
            params.append({id, values});
    }
    return params;
}

QCoro::Task<> POSPaymentEntryController::getUnpaidInvoices()
{
    const auto loaded = stateAs<POSPaymentEntryMasterDataLoadedState>();
    if (!loaded || !loaded->hasCustomer() || stateAs<POSEntrySubmittedState>() || isEntryLocked())
        co_return;
    const int request = ++m_invoicesRequest;
    const QString customerId = loaded->customerId();
    const ListingParams params = listParams(*loaded);
    loaded->setLoadingInvoices(true);
    const QPointer<POSPaymentEntryController> self(this);
    const auto result = co_await m_deps.errorPolicy.call(m_listingClient.getList(unpaidInvoicesPageSize, params, 0));
    loaded->setLoadingInvoices(false);
    if (!result || !self || request != m_invoicesRequest)
        co_return;
    if (!result->isSuccess) {
        loaded->setError(result->error ? result->error->message : std::nullopt);
        co_return;
    }
    QList<POSUnpaidInvoicePtr> invoices;
    for (const ListingItemOutputModel &item : result->data ? result->data->items.value_or(QList<ListingItemOutputModel>{})
                                                           : QList<ListingItemOutputModel>{}) {
        std::optional<POSUnpaidInvoicePtr> invoice = listingToInvoice(item);
        if (!invoice) {
            m_logger.error(QStringLiteral("An unpaid invoice of the listing cannot be read"));
            co_return;
        }
        // Paid in full, to the cent: nothing is left to allocate to it.
        if (round2((*invoice)->outstandingAmount) == 0)
            continue;
        invoices << *invoice;
    }
    // The customer may have been cleared or the entry submitted while the invoices were on their way.
    const auto current = stateAs<POSPaymentEntryMasterDataLoadedState>();
    if (!current || stateAs<POSEntrySubmittedState>() || current->customerId() != customerId)
        co_return;
    setState(makeState<POSInvoicesLoadedState>(*current, std::move(invoices)));
}

std::optional<POSUnpaidInvoicePtr> POSPaymentEntryController::listingToInvoice(const ListingItemOutputModel &item)
{
    const std::optional<double> outstanding = number(propertyValue(item, QStringLiteral("outstanding")));
    const std::optional<QString> dateText = propertyValue(item, QStringLiteral("date"));
    const QDateTime date = dateText ? QDateTime::fromString(*dateText, Qt::ISODateWithMs) : QDateTime();
    const std::optional<double> grandTotal = number(propertyValue(item, QStringLiteral("grand_total")));
    std::optional<QString> pdf;
    for (const ListingItemLinkOutputModel &link : item.links.value_or(QList<ListingItemLinkOutputModel>{})) {
        if (link.id == QStringLiteral("pdf")) {
            pdf = link.url;
            break;
        }
    }
    if (!item.id || !outstanding || !date.isValid() || !grandTotal || !pdf)
        return std::nullopt;
    return std::make_shared<POSUnpaidInvoice>(date, *item.id, *pdf, *outstanding, *item.id);
}

void POSPaymentEntryController::allocate(double amount, const QList<POSUnpaidInvoicePtr> &invoices,
                                         const QList<POSUnpaidInvoicePtr> &selection)
{
    for (const POSUnpaidInvoicePtr &invoice : invoices)
        invoice->setAllocatedAmount(0);
    double remaining = amount;
    for (const POSUnpaidInvoicePtr &invoice : selection) {
        const double outstanding = invoice->outstandingAmount;
        const double sign = outstanding > 0 ? 1 : (outstanding < 0 ? -1 : 0);
        const double allocated = remaining - std::abs(outstanding) < 0 ? remaining * sign : outstanding;
        invoice->setAllocatedAmount(allocated);
        remaining -= allocated;
    }
}

void POSPaymentEntryController::allocateInvoices()
{
    if (isEntryLocked())
        return;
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
    if (const auto loaded = stateAs<POSPaymentEntryMasterDataLoadedState>())
        setState(makeState<POSPaymentEntryMasterDataLoadedState>(loaded->masterData(), loaded->invoicesMetaData(), loaded->inputs()));
    co_return;
}

QCoro::Task<> POSPaymentEntryController::clearSelections()
{
    const auto loaded = stateAs<POSPaymentEntryMasterDataLoadedState>();
    if (!loaded)
        co_return;
    const POSPaymentEntryMasterData masterData = loaded->masterData();
    const ListingMetaDataOutputModel metaData = loaded->invoicesMetaData();
    auto loading = makeState<POSPaymentEntryInitialState>();
    loading->setLoading(true);
    setState(loading);
    // The loading indicator replaces the old entry for one frame, so no view keeps its inputs.
    const QPointer<POSPaymentEntryController> self(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (self && m_state == loading)
        setState(makeState<POSPaymentEntryMasterDataLoadedState>(masterData, metaData));
}

bool POSPaymentEntryController::validatePaymentEntry(const POSInvoicesLoadedState &state)
{
    QString failure;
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
    setSendNotice(POSTexts::text(failure));
    m_refusalSaid = true;
    return false;
}

POSSubmitPaymentEntryInputModel POSPaymentEntryController::submission(const POSInvoicesLoadedState &state, const QString &openShiftId) const
{
    const bool needsReference = state.paymentMethodRequiresReference();
    POSSubmitPaymentEntryInputModel input;
    input.posProfileId = m_profileId;
    input.modeOfPayment = state.modeOfPayment().id.value_or(QString());
    input.customerId = state.customerId();
    input.mode = state.mode();
    input.totalAmount = state.amount();
    input.referenceNumber = needsReference ? state.referenceNo() : QString();
    input.referenceDate = (needsReference ? state.referenceDate() : QDateTime::currentDateTime()).toString(Qt::ISODateWithMs);
    input.projectId = state.isDeposit() ? state.selectedProjectId() : QString();
    input.costCenterId = state.isDeposit() ? state.selectedCostCenterId() : QString();
    input.openShiftId = openShiftId;
    if (!state.isDeposit()) {
        for (const POSUnpaidInvoicePtr &invoice : state.selectedInvoices()) {
            if (invoice->allocatedAmount() != 0)
                input.salesInvoices << POSAllocatedAmountInputModel{invoice->id.value_or(QString()), invoice->allocatedAmount()};
        }
    }
    input.localId = state.entryKey();
    return input;
}

POSPaymentEntry POSPaymentEntryController::localRecord(const POSInvoicesLoadedState &state, const POSSubmitPaymentEntryInputModel &input,
                                                       const QString &shiftId) const
{
    return {shiftId,
            m_deps.appModel->userId(),
            input.customerId,
            state.masterData().currency.id.value_or(QString()),
            paymentModeString(input.mode),
            input.modeOfPayment,
            input.totalAmount,
            QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)};
}

QCoro::Task<> POSPaymentEntryController::submitPaymentEntry()
{
    const auto entry = stateAs<POSInvoicesLoadedState>();
    if (!entry || stateAs<POSEntrySubmittedState>() || entry->isSubmitting() || !m_deps.sender || !validatePaymentEntry(*entry))
        co_return;
    entry->setSubmitting(true);
    const QPointer<POSPaymentEntryController> self(this);
    POSDatabaseController database = m_deps.session->dbController();
    const QString userId = m_deps.appModel->userId();
    const auto shifts = co_await database.getPOSShiftRepository();
    const std::optional<POSOpenShift> shift = co_await shifts->getOpenShift(userId);
    if (!self || !m_deps.sender) {
        entry->setSubmitting(false);
        co_return;
    }
    if (!shift) {
        entry->setSubmitting(false);
        toast(POSTexts::text(QStringLiteral("no_open_session")));
        co_return;
    }
    const POSSubmitPaymentEntryInputModel input = submission(*entry, shift->openShiftId);
    setClaimedEntry(input.localId.value_or(QString()));
    setSendNotice({});
    PolicyPresenter *const presenter = m_deps.presenter;
    const POSUnrecordedNotice::Confirm confirm = m_deps.confirm;
    auto sending = m_deps.sender->submitPaymentEntry(input, localRecord(*entry, input, shift->openShiftId));
    const POSRecordSender::EntryAnswer answer = co_await std::move(sending);
    entry->setSubmitting(false);
    if (answer.gate != POSShiftGate::Open) {
        // Nothing went into a shift that is closed, being closed or may be closed: said by name, even
        // when the screen has gone with its shift.
        const QString record = QStringLiteral("this_payment_entry");
        if (self) {
            setClaimedEntry({});
            if (answer.gate == POSShiftGate::MayBeClosed)
                setSendNotice(POSUnrecordedNotice::text(answer.gate, record));
        }
        co_await POSUnrecordedNotice::tell(answer.gate, record, presenter, confirm);
        co_return;
    }
    // Gone with its screen, the entry is as the sender wrote it down.
    if (!self)
        co_return;
    if (!answer.recorded) {
        // Not written down, so not sent: the entry is the cashier's to send again.
        setClaimedEntry({});
        setSendNotice(POSTexts::text(QStringLiteral("payment_entry_not_recorded")));
        m_refusalSaid = true;
        co_return;
    }
    if (answer.sent.isUnknown()) {
        // The service keeps an entry once per local id: a lost answer stays said, and Submit resends
        // the entry as it went, which stays on screen meanwhile.
        if (mayHaveReachedService(answer.sent, m_deps.errorPolicy))
            setSendNotice(POSTexts::text(QStringLiteral("payment_entry_answer_lost")));
        co_return;
    }
    setClaimedEntry({});
    if (answer.sent.isRefused()) {
        // No entry was made: why stays said until the cashier acts, as a refusal before sending does.
        setSendNotice(answer.sent.reason);
        m_refusalSaid = true;
        co_return;
    }
    const POSPaymentEntryReceipt receipt = answer.sent.data ? answer.sent.data->toDomainModel() : POSPaymentEntryReceipt{};
    setState(makeState<POSEntrySubmittedState>(*entry, receipt));
    co_await printReceipt();
}

QCoro::Task<> POSPaymentEntryController::printReceipt()
{
    const auto submitted = stateAs<POSEntrySubmittedState>();
    if (!submitted || submitted->isPrinting())
        co_return;
    submitted->setPrinting(true);
    // The entry's receipt is the service's own text: reprinting it needs no supervisor.
    bool printed = false;
    // The screen may close while the receipt renders: the printer and the state outlive it.
    const std::shared_ptr<POSPrinterController> printer = m_deps.printer;
    const LoggerWithTag logger = m_logger;
    try {
        QCoro::Task<bool> printing = printer->printReceipt(submitted->receipt().receipt, std::nullopt);
        printed = co_await std::move(printing);
    } catch (const ReceiptPrintError &error) {
        logger.error(QStringLiteral("The receipt was not printed: ") + QString::fromUtf8(error.what()));
    }
    submitted->setPrinting(false);
    if (printed)
        submitted->countPrint();
}

QString POSPaymentEntryController::waitingReceiptsText() const
{
    if (m_waitingReceipts.isEmpty())
        return {};
    return POSTexts::text(QStringLiteral("payment_entry_receipts_waiting"), {QString::number(m_waitingReceipts.size())});
}

QCoro::Task<> POSPaymentEntryController::loadWaitingReceipts()
{
    const QPointer<POSPaymentEntryController> self(this);
    const int read = ++m_waitingReceiptsRead;
    POSDatabaseController database = m_deps.session->dbController();
    const QString userId = m_deps.appModel->userId();
    const auto repository = co_await database.getPOSTransactionRepository();
    if (!self)
        co_return;
    auto reading = repository->getWaitingReceipts(userId);
    QList<POSWaitingReceipt> receipts = co_await std::move(reading);
    if (!self || read != m_waitingReceiptsRead)
        co_return;
    m_waitingReceipts = std::move(receipts);
    emit waitingReceiptsChanged();
}

QCoro::Task<> POSPaymentEntryController::printWaitingReceipt()
{
    if (m_waitingReceipts.isEmpty() || m_printingWaitingReceipt)
        co_return;
    const POSWaitingReceipt waiting = m_waitingReceipts.constFirst();
    m_printingWaitingReceipt = true;
    emit waitingReceiptsChanged();
    // The screen may close while the receipt renders: the printer and the store outlive it.
    const QPointer<POSPaymentEntryController> self(this);
    const std::shared_ptr<POSPrinterController> printer = m_deps.printer;
    const LoggerWithTag logger = m_logger;
    POSDatabaseController database = m_deps.session->dbController();
    try {
        QCoro::Task<bool> printing = printer->printReceipt(waiting.receipt, std::nullopt);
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
    emit waitingReceiptsChanged();
    auto loading = loadWaitingReceipts();
    co_await std::move(loading);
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
    setSendNotice({});
    setClaimedEntry({});
    start(clearSelections());
}

void POSPaymentEntryController::setClaimedEntry(const QString &localId)
{
    if (m_claimedEntry == localId)
        return;
    m_entryClaim = localId.isEmpty() || !m_deps.sender ? POSRecordClaim() : m_deps.sender->claimPaymentEntry(localId);
    m_claimedEntry = localId;
    emit entryLockedChanged();
}

void POSPaymentEntryController::setSendNotice(const QString &notice)
{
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
    loaded->setSelectedInvoices({});
    allocateInvoices();
}

void POSPaymentEntryController::setAmount(double amount)
{
    if (isEntryLocked())
        return;
    if (const auto loaded = stateAs<POSPaymentEntryMasterDataLoadedState>()) {
        loaded->setAmount(amount);
        allocateInvoices();
    }
}

void POSPaymentEntryController::selectPerson(bool isOnline)
{
    if (!isOnline) {
        m_deps.errorPolicy.showNoInternetConnectionPopup();
        return;
    }
    const auto loaded = stateAs<POSPaymentEntryMasterDataLoadedState>();
    if (!loaded || isEntryLocked())
        return;
    ListingItemSelector::Options options;
    const QString profileId = m_profileId;
    options.initialFilters = [profileId]() -> QCoro::Task<QVariantMap> { co_return QVariantMap{{QStringLiteral("pos_profile_id"), profileId}}; };
    options.title = POSTexts::text(QStringLiteral("select_customer"));
    options.hintText = POSTexts::text(QStringLiteral("listing_customer_search_hint"));
    const QPointer<POSPaymentEntryController> self(this);
    options.onChosen = [self](const ListingItemOutputModel &row) {
        if (self)
            self->selectCustomer(row);
    };
    start([](QPointer<POSPaymentEntryController> controller, ListingItemSelector::Options chosen) -> QCoro::Task<> {
        QCoro::Task<> picking = ListingItemSelector::show(ScreenServices::current(), std::move(chosen));
        co_await std::move(picking);
        if (!controller)
            co_return;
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
    const QVariantMap properties{{QStringLiteral("title"), loaded->customerName()},
                                 {QStringLiteral("url"), loaded->customerPdfUrl().toString()}};
    start([](QVariantMap opened) -> QCoro::Task<> {
        co_await AppRouter::instance().normalNavigate(QUrl(QStringLiteral("qrc:/Vendora/pdf/BasicPdfScreen.qml")), opened);
    }(properties));
}

void POSPaymentEntryController::openCloseShift()
{
    start(POSShiftNavigation::closeShiftOfSession());
}
