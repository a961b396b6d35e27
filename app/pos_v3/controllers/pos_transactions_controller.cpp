#include "pos_v3/controllers/pos_transactions_controller.h"

#include "pos_v3/models/refund_methods.h"
#include "app_model.h"
#include "configuration/detached_task.h"
#include "configuration/policy_presenter.h"
#include "configuration/service_configuration.h"
#include "controls/window_orientation.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/helpers/mustache_template.h"
#include "pos_v3/helpers/template_error.h"
#include "pos_v3/models/as_fixed_str.h"
#include "pos_v3/models/pos_transaction_type.h"
#include "string_extensions.h"

#include <QDateTime>
#include <QKeySequence>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr std::chrono::milliseconds emptiedCartDelay{200};

QString text(const QString &key, const QStringList &values = {})
{
    return POSTexts::text(key, values);
}

bool isOnlineOf(const QObject *source)
{
    return source && source->property("isOnline").toBool();
}

// What a sale hands over, whatever the order of its lines: item, quantity in the item's unit, batch
// and serial.
using Goods = QList<std::tuple<QString, double, QString, QString>>;

Goods goodsOf(const QList<POSTransactionItem> &items)
{
    Goods goods;
    for (const POSTransactionItem &item : items)
        goods.append({item.id.value_or(QString()), item.quantity, item.batchNumber.value_or(QString()), item.serialNumber.value_or(QString())});
    std::ranges::sort(goods);
    return goods;
}

} // namespace

POSTransactionsController::POSTransactionsController(Services services, LoggerWithTag logger, POSSessionPtr session,
                                                     QString transactionType, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_logger(std::move(logger)), m_session(std::move(session)),
      m_transactionType(std::move(transactionType)),
      m_posClient(std::make_shared<POSClient>(m_logger, *m_services.appModel)),
      m_cacheClient(std::make_shared<POSCacheClient>(m_session->dbController())),
      m_printerController(std::make_shared<POSPrinterController>(m_services.printService)),
      m_transactionManager(std::make_unique<POSTransactionManager>(*m_services.appModel, m_session))
{
    Q_ASSERT(m_services.sync && m_services.sender);
    m_syncController = m_services.sync;
    const auto online = [source = QPointer<QObject>(m_services.onlineSource)] { return isOnlineOf(source); };
    m_customerController = new POSCustomerController(*m_services.appModel, m_session, m_transactionType, m_services.policy,
                                                     *m_services.presenter, online, &WindowOrientation::isPortrait, this);
    m_itemController = new POSItemController(*m_services.appModel, m_logger, m_session, m_services.policy, online, this);
    m_cartController = new POSCartController(m_session, *m_services.appModel, *m_services.presenter, online, this);
    m_cartController->setForReturns(isReturns());
    m_itemController->setForReturns(isReturns());
    initializeListeners();
    initializeShortcuts();
}

POSTransactionsController::~POSTransactionsController()
{
    m_itemController->toggleSyncData(false);
    ServiceConfiguration::eventBus().cancel(m_validateSubscription);
}

bool POSTransactionsController::isSales() const
{
    return m_transactionType.compare(POSTransactionType::sales, Qt::CaseInsensitive) == 0;
}

bool POSTransactionsController::isReturns() const
{
    return m_transactionType.compare(POSTransactionType::returns, Qt::CaseInsensitive) == 0;
}

bool POSTransactionsController::isOnline() const
{
    return isOnlineOf(m_services.onlineSource);
}

void POSTransactionsController::setNeedsReview(bool needsReview)
{
    if (m_needsReview == needsReview)
        return;
    m_needsReview = needsReview;
    emit needsReviewChanged();
}

bool POSTransactionsController::isContractingEnabled() const
{
    const POSCustomerPtr &customer = currentTransaction().customer();
    return customer && customer->customerGroup.title == POSCustomerController::contractingCompanyGroup;
}

bool POSTransactionsController::disableBackButton() const
{
    return m_cartController->selectedLine() != nullptr || m_itemController->selectedItem().has_value();
}

void POSTransactionsController::setState(POSTransactionsStatePtr state)
{
    currentTransaction().setState(std::move(state));
}

void POSTransactionsController::setValidated(bool validated)
{
    if (m_isValidated == validated)
        return;
    m_isValidated = validated;
    emit isValidatedChanged();
}

void POSTransactionsController::showError(const QString &title, const QString &details)
{
    auto dialog = m_services.presenter->showErrorDialog(title, details);
    QCoro::connect(std::move(dialog), this, [] {});
}

// ---- Listeners -------------------------------------------------------------------------------

void POSTransactionsController::initializeListeners()
{
    connect(m_cartController, &POSCartController::selectedLineChanged, this, [this] {
        if (!m_cartController->selectedLine()) {
            if (std::exchange(m_revalidateAfterEditor, false)) {
                auto validation = validate();
                QCoro::connect(std::move(validation), this, [] {});
            }
            return;
        }
        m_itemController->setSelectedItem(std::nullopt);
        m_cartController->clearReplacementLine();
    });
    if (m_services.onlineSource)
        connect(m_services.onlineSource, SIGNAL(isOnlineChanged()), this, SLOT(onOnlineChanged()));
    connect(m_session.get(), &POSSession::currentTransactionChanged, this, &POSTransactionsController::watchCart);
    watchCart();
    connect(m_session.get(), &POSSession::currentTransactionChanged, this, &POSTransactionsController::watchCustomer);
    watchCustomer();
    // The cart never shows as validated between a change and the validation it asks for.
    connect(m_cartController, &POSCartController::cartEdited, this, &POSTransactionsController::dropValidation);
    m_validateSubscription = ServiceConfiguration::eventBus().listen<ValidateTransaction>(
        [guard = QPointer<POSTransactionsController>(this)](const ValidateTransaction &) {
            if (guard)
                guard->onValidateTransaction();
        });
}

void POSTransactionsController::watchCart()
{
    disconnect(m_cartLinesConnection);
    POSCart *cart = currentTransaction().cart();
    m_cartLinesConnection = connect(cart, &POSCart::linesChanged, this, [this, cart = QPointer<POSCart>(cart)] {
        if (!cart || !cart->lines().isEmpty())
            return;
        QTimer::singleShot(emptiedCartDelay, this, [this] {
            m_cartController->setSelectedLine(nullptr);
            cancelCheckout();
        });
    });
}

void POSTransactionsController::watchCustomer()
{
    disconnect(m_customerConnection);
    m_customerConnection = connect(&currentTransaction(), &POSCustomerTransaction::customerChanged, this,
                                   &POSTransactionsController::dropForeignContracting);
}

// A contracting is the chosen insurer's own: another customer, or one that is no longer a
// contracting company, must not inherit it unseen.
void POSTransactionsController::dropForeignContracting()
{
    POSCustomerTransaction &sale = currentTransaction();
    const auto loaded = sale.stateAs<POSMasterDataLoadedState>();
    const std::optional<Contracting> details = loaded ? loaded->values().contractingDetails() : std::nullopt;
    if (details && isContractingEnabled() && details->contractor.id == sale.customer()->id)
        return;
    if (details)
        loaded->values().setContractingDetails(std::nullopt);
    sale.contracting().set(std::nullopt, std::nullopt);
}

void POSTransactionsController::onOnlineChanged()
{
    auto reaction = isOnline() ? returnedOnline() : returnedOffline();
    QCoro::connect(std::move(reaction), this, [] {});
}

// ---- Loading ---------------------------------------------------------------------------------

POSTransactionsController::Message POSTransactionsController::validateMasterData(const POSProfileData &profile)
{
    if (profile.paymentMethods.isEmpty())
        return text(QStringLiteral("pos_no_payment_methods"));
    if (profile.receiptPrintFormat.isEmpty())
        return text(QStringLiteral("pos_no_print_format"));
    try {
        (void)MustacheTemplate::render(profile.receiptPrintFormat, TemplateValue());
    } catch (const TemplateError &error) {
        makeLogger(QStringLiteral("POSTransactionsController"))
            .error(QStringLiteral("The receipt print format does not parse: ") + QString::fromUtf8(error.what()));
        return text(QStringLiteral("unsupported_print_format"));
    }
    return std::nullopt;
}

// Reads the profile anew into the current sale; false, after storing the initial state with its
// reason, when the profile is missing or cannot carry a sale.
QCoro::Task<bool> POSTransactionsController::loadProfile(const std::shared_ptr<POSTransactionsInitialState> &loading)
{
    // The cashier may leave the screen while its profile and lists load.
    const QPointer<POSTransactionsController> self(this);
    const bool found = co_await m_session->reloadProfileData();
    if (!self)
        co_return false;
    if (!found) {
        auto missing = std::make_shared<POSTransactionsInitialState>();
        missing->setErrorText(profileNotFound);
        setState(missing);
        co_return false;
    }
    const std::shared_ptr<const POSProfileData> profile = m_session->sharedProfileData();
    if (const Message problem = validateMasterData(*profile)) {
        auto unusable = std::make_shared<POSTransactionsInitialState>();
        unusable->setErrorText(*problem);
        setState(unusable);
        co_return false;
    }
    co_await m_customerController->reload();
    if (!self)
        co_return false;
    currentTransaction().initFromProfile(*profile);
    // A return offers only the methods it may be refunded by.
    if (isReturns())
        currentTransaction().paymentLines()->setLines(RefundMethods::paymentLines(profile->paymentMethods));
    (void)loading;
    co_return true;
}

QCoro::Task<> POSTransactionsController::loadMasterDataFromCache()
{
    const auto loading = std::dynamic_pointer_cast<POSTransactionsInitialState>(state());
    if (loading)
        loading->setLoading(true);
    const QPointer<POSTransactionsController> self(this);
    bool loaded = false;
    std::optional<QString> fault;
    try {
        loaded = co_await loadProfile(loading);
    } catch (const std::exception &error) {
        fault = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    if (fault) {
        if (loading)
            loading->setLoading(false);
        auto dialog = m_services.presenter->showErrorDialog(text(QStringLiteral("need_technical_support")), *fault);
        co_await std::move(dialog);
        co_return;
    }
    if (loaded) {
        m_itemController->toggleSyncData(true);
        setState(std::make_shared<POSMasterDataLoadedState>(m_session->sharedProfileData(), currentTransaction().paymentLines()));
        setInitialSelections();
        co_await m_customerController->setCustomerBalance();
    } else if (currentTransaction().stateAs<POSTransactionsInitialState>()->errorText() == profileNotFound && isOnline()) {
        // The settings may be missing after an upgrade or a failed download: offer to fetch them.
        auto question = m_services.confirm(text(QStringLiteral("pos_profile_missing_download")),
                                           text(QStringLiteral("download")), text(QStringLiteral("cancel")));
        if (co_await std::move(question) && self) {
            if (loading)
                loading->setLoading(false);
            co_await reloadMasterData();
            co_return;
        }
    }
    if (loading)
        loading->setLoading(false);
}

void POSTransactionsController::setInitialSelections()
{
    if (!currentTransaction().stateAs<POSMasterDataLoadedState>())
        return;
    const std::optional<QString> name = m_session->profileData().deviceName;
    if (m_deviceName != name) {
        m_deviceName = name;
        emit deviceNameChanged();
    }
    m_customerController->setDefaultCustomer();
}

QCoro::Task<> POSTransactionsController::reloadMasterData()
{
    if (!isOnline()) {
        m_services.policy.showNoInternetConnectionPopup();
        co_return;
    }
    const QPointer<POSTransactionsController> self(this);
    auto asking = mayLeaveSale();
    if (!co_await std::move(asking) || !self)
        co_return;
    clearTransaction();
    const auto reloading = currentTransaction().stateAs<POSTransactionsInitialState>();
    auto download = m_services.downloadDialog(m_session->openShift().profile.id.value_or(m_session->sessionProfileId()), m_posClient, m_cacheClient, m_services.policy);
    co_await std::move(download);
    if (!self)
        co_return;
    reloading->setLoading(true);
    try {
        if (co_await loadProfile(reloading)) {
            setState(std::make_shared<POSMasterDataLoadedState>(m_session->sharedProfileData(), currentTransaction().paymentLines()));
            setInitialSelections();
            co_await m_customerController->setCustomerBalance();
        }
    } catch (const std::exception &error) {
        if (self) {
            m_logger.error(QStringLiteral("Reloading the profile failed: ") + QString::fromUtf8(error.what()));
            showError(QString::fromUtf8(error.what()));
        }
    }
    reloading->setLoading(false);
}

// ---- Clearing --------------------------------------------------------------------------------

void POSTransactionsController::clearTransaction()
{
    m_session->resetCurrentTransaction();
    m_revalidateAfterEditor = false;
    searchText.clear();
    notes.clear();
    m_itemController->filters.clear();
    emit itemListRefreshRequested();
    setNeedsReview(false);
    currentTransaction().setInCheckout(false);
    m_itemController->setSelectedItem(std::nullopt);
    m_cartController->setSelectedLine(nullptr);
    setValidated(false);
}

QCoro::Task<bool> POSTransactionsController::mayLeaveSale()
{
    if (!unsentSale())
        co_return true;
    const QPointer<POSTransactionsController> self(this);
    // An answer that comes meanwhile (the sale sent, or refused) makes the question moot: it goes.
    const QPointer<QObject> asking = new QObject(this);
    connect(&currentTransaction(), &POSCustomerTransaction::stateChanged, asking, &QObject::deleteLater);
    connect(m_session.get(), &POSSession::currentTransactionChanged, asking, &QObject::deleteLater);
    auto question = m_services.confirmWhile(text(QStringLiteral("unsent_transaction_new_sale")), text(QStringLiteral("proceed")),
                                            text(QStringLiteral("cancel")), asking);
    const bool leave = co_await std::move(question);
    if (!self)
        co_return false;
    const bool withdrawn = asking.isNull();
    delete asking.data();
    if (!leave)
        co_return withdrawn && !unsentSale();
    co_await noteLeavingUnsentSale();
    co_return true;
}

std::shared_ptr<POSTransactionCreatedState> POSTransactionsController::unsentSale() const
{
    const auto created = currentTransaction().stateAs<POSTransactionCreatedState>();
    if (!created || currentTransaction().stateAs<POSTransactionSubmittedState>() || !created->transaction.forceOnline)
        return nullptr;
    return created;
}

QCoro::Task<bool> POSTransactionsController::isDelivered(QString localId)
{
    POSDatabaseController store = m_session->dbController();
    auto repository = co_await store.getPOSTransactionRepository();
    co_return co_await repository->isTransactionSynced(localId);
}

QCoro::Task<> POSTransactionsController::noteLeavingUnsentSale()
{
    const auto created = unsentSale();
    if (!created || !created->transaction.posTransactionId)
        co_return;
    const QString localId = *created->transaction.posTransactionId;
    // The screen may be going: what the toast needs is copied.
    PolicyPresenter *presenter = m_services.presenter;
    // Its answer may have come while the question was open.
    const bool delivered = co_await isDelivered(localId);
    if (!delivered)
        presenter->showToast(text(QStringLiteral("unsent_sale_left"), {StringExtensions::isolated(localId)}));
}

QCoro::Task<bool> POSTransactionsController::mayRecordSameCartAgain()
{
    const POSCustomerPtr customer = currentTransaction().customer();
    if (!customer || !customer->id)
        co_return true;
    QList<POSTransactionItem> items;
    for (const CartLinePtr &line : posCart().lines())
        items << POSTransactionItem::fromTableItem(*line);
    const Goods goods = goodsOf(items);
    const QPointer<POSTransactionsController> self(this);
    POSDatabaseController store = m_session->dbController();
    auto repository = co_await store.getPOSTransactionRepository();
    auto reading = repository->getUnsentForceOnlineTransactions(m_session->openShift().openShiftId, m_transactionType, *customer->id);
    const QList<POSTransaction> unsent = co_await std::move(reading);
    if (!self)
        co_return false;
    for (auto sale = unsent.crbegin(); sale != unsent.crend(); ++sale) {
        if (goodsOf(sale->items) != goods)
            continue;
        const QString localId = StringExtensions::isolated(sale->posTransactionId.value_or(QString()));
        auto question = m_services.confirm(text(QStringLiteral("same_cart_as_unsent_sale"), {localId}), text(QStringLiteral("proceed")),
                                           text(QStringLiteral("cancel")));
        co_return co_await std::move(question);
    }
    co_return true;
}

QCoro::Task<bool> POSTransactionsController::startNewTransaction()
{
    const QPointer<POSTransactionsController> self(this);
    auto asking = mayLeaveSale();
    if (!co_await std::move(asking) || !self)
        co_return false;
    clearTransaction();
    // The new sale's default customer shows its own credit, not the clean copy's zeros.
    if (currentTransaction().stateAs<POSMasterDataLoadedState>()) {
        auto balance = m_customerController->setCustomerBalance();
        QCoro::connect(std::move(balance), this, [] {});
    }
    co_return true;
}

QCoro::Task<> POSTransactionsController::clearCurrentTransactionAndReload()
{
    auto cleared = askToClearTransaction(QStringLiteral("clear_transaction"));
    co_await std::move(cleared);
}

QCoro::Task<> POSTransactionsController::askToClearTransaction(QString questionKey)
{
    const QPointer<POSTransactionsController> self(this);
    auto question = m_services.confirm(text(questionKey), text(QStringLiteral("proceed")), text(QStringLiteral("cancel")));
    if (co_await std::move(question) && self)
        co_await startNewTransaction();
}

QCoro::Task<> POSTransactionsController::returnedOnline()
{
    withdrawOfflineQuestion();
    if (!currentTransaction().stateAs<POSMasterDataLoadedState>())
        co_return;
    m_itemController->toggleSyncData(true);
    co_await m_customerController->setCustomerBalance();
}

QCoro::Task<> POSTransactionsController::returnedOffline()
{
    // The balance may still be asked for when the cashier leaves the screen.
    const QPointer<POSTransactionsController> self(this);
    // Only the sale in progress as the till went offline is offered to clear: one begun since is not.
    const std::weak_ptr<POSCustomerTransaction> sale = hasSaleToClear() ? m_session->currentTransaction() : nullptr;
    m_itemController->toggleSyncData(false);
    if (currentTransaction().stateAs<POSMasterDataLoadedState>())
        co_await m_customerController->setCustomerBalance();
    // Asked once, and only while that sale is still there to clear and the till still offline.
    if (!self || m_offlineQuestion || sale.lock() != m_session->currentTransaction() || !hasSaleToClear() || isOnline())
        co_return;
    // The question comes unasked for: it says why. It goes with this screen (a sign-out) or once
    // the till is back online.
    const QPointer<QObject> asking = m_offlineQuestion = new QObject(this);
    auto question = m_services.confirmWhile(text(QStringLiteral("offline_clear_transaction")), text(QStringLiteral("proceed")),
                                            text(QStringLiteral("cancel")), asking);
    const bool clear = co_await std::move(question);
    if (!self)
        co_return;
    // Withdrawn, the next spell may be asking already: only this question's mark goes.
    delete asking.data();
    if (clear)
        co_await startNewTransaction();
}

bool POSTransactionsController::hasSaleToClear() const
{
    // A created sale is recorded (a refused one too): the till keeps it whatever the cashier does next.
    return posCart().isNotEmpty() && !currentTransaction().stateAs<POSTransactionCreatedState>();
}

void POSTransactionsController::withdrawOfflineQuestion()
{
    delete m_offlineQuestion.data();
}

POSTransactionsController::Message POSTransactionsController::holdTransaction() const
{
    return text(QStringLiteral("limited_held_transaction"));
}

POSTransactionsController::Message POSTransactionsController::switchTransaction(const QString &id)
{
    m_session->switchTransaction(id);
    return std::nullopt;
}

bool POSTransactionsController::trySwitchTransaction(const QString &id)
{
    try {
        switchTransaction(id);
        return true;
    } catch (const std::out_of_range &error) {
        m_logger.error(QString::fromUtf8(error.what()));
        return false;
    }
}

QCoro::Task<bool> POSTransactionsController::canPopScreen()
{
    const POSSessionPtr session = m_session;
    auto dropping = mayDropSaleInProgress();
    if (!co_await std::move(dropping))
        co_return false;
    auto asking = mayLeaveSale();
    if (!co_await std::move(asking))
        co_return false;
    session->resetCurrentTransaction();
    co_return true;
}

QCoro::Task<bool> POSTransactionsController::mayDropSaleInProgress()
{
    if (!hasSaleToClear())
        co_return true;
    const QPointer<POSTransactionsController> self(this);
    const QString leave = isReturns() ? QStringLiteral("clear_return_and_leave") : QStringLiteral("clear_transaction_and_leave");
    auto question = m_services.confirm(text(leave), text(QStringLiteral("proceed")), text(QStringLiteral("cancel")));
    co_return co_await std::move(question) && self;
}

QCoro::Task<bool> POSTransactionsController::canLeaveByKeyboard()
{
    if (currentTransaction().inCheckout() || disableBackButton()) {
        closeCurrentScreen();
        co_return false;
    }
    auto leave = canPopScreen();
    co_return co_await std::move(leave);
}

// ---- Draft-invoice validation ----------------------------------------------------------------

double POSTransactionsController::getMaxDiscount() const
{
    const POSCustomerTransaction &sale = currentTransaction();
    // A percentage of 0 or less sets no maximum of its own.
    const double percent = std::max(sale.maxGrandTotalDiscountPercentage, 0.0);
    const double a = posCart().total() * percent / 100;
    const double b = sale.maxGrandTotalDiscountAmount;
    const double cap = (a != 0 && b != 0) ? std::min(a, b) : std::max(a, b);
    return round2(cap);
}

bool POSTransactionsController::validateConnection(const POSMasterDataLoadedState &state)
{
    if (isOnline() || !state.profileData().forceOnlineMode)
        return true;
    m_services.policy.showNoInternetConnectionPopup();
    return false;
}

bool POSTransactionsController::validateCustomer()
{
    if (currentTransaction().hasCustomer())
        return true;
    showError(text(QStringLiteral("select_customer_first")));
    return false;
}

void POSTransactionsController::dropValidation()
{
    // A recorded sale keeps the service's answer it was recorded with.
    if (currentTransaction().isRecorded())
        return;
    setValidated(false);
    posCart().setServerTotals({});
    ++m_validationSequence;
}

void POSTransactionsController::onValidateTransaction()
{
    if (currentTransaction().isRecorded())
        return;
    dropValidation();
    // A till known to be offline keeps its own arithmetic: the service cannot be asked, and a
    // pop-up after each change would stand between the cashier and the next scan.
    const POSProfileData &profile = m_session->profileData();
    if (profile.validateOnChange && (isOnline() || profile.forceOnlineMode)) {
        auto validation = validate();
        QCoro::connect(std::move(validation), this, [] {});
    }
}

QCoro::Task<> POSTransactionsController::validate()
{
    const auto loaded = currentTransaction().stateAs<POSMasterDataLoadedState>();
    if (!loaded || currentTransaction().isRecorded())
        co_return;
    loaded->setValidating(true);
    const POSCustomerTransactionPtr sale = m_session->currentTransaction();
    if (!validateConnection(*loaded) || !validateCustomer() || sale->cart()->lines().isEmpty()) {
        loaded->setValidating(false);
        co_return;
    }
    // The service would refuse the line, or answer it confirmed without the batch or serial it lacks.
    if (POSCartController::lineMissingBatchOrSerial(sale->cart()->lines())) {
        loaded->setValidating(false);
        m_logger.info(QStringLiteral("The cart is validated once every tracked line has its batch or serial"));
        co_return;
    }
    const quint64 sequence = ++m_validationSequence;
    // A line awaiting its batch or serial joins the cart without a cart-changed event, and a scan
    // adds to its item's line in place before its own cart-changed event is heard.
    const QList<CartLinePtr> sentLines = sale->cart()->lines();
    ValidateTransactionInputModel asked = draftRequest(*sale, *loaded, false, std::nullopt);
    const QList<POSItemCartInputModel> sentItems = asked.items;
    const QPointer<POSTransactionsController> self(this);
    auto request = m_transactionManager->sendDraftRequest(std::move(asked));
    auto guarded = m_services.policy.call(std::move(request));
    const std::optional<ApiResult<POSDraftInvoiceOutputModel>> reply = co_await std::move(guarded);
    loaded->setValidating(false);
    if (!reply || !self)
        co_return;
    // Checked after every wait: a reply never reaches another sale, a recorded one, or a cart
    // changed since it was asked.
    const StillCurrent isCurrent = [self, sequence, sale, sentLines, sentItems] {
        return self && sequence == self->m_validationSequence && self->m_session->currentTransaction() == sale
               && !sale->isRecorded() && sale->cart()->lines() == sentLines
               && POSTransactionManager::draftItems(*sale->cart()) == sentItems;
    };
    if (!isCurrent()) {
        m_logger.info(QStringLiteral("A validation reply for an older cart was dropped"));
        co_return;
    }
    // Rebuilt lines would leave the editor writing to a line no longer in the cart: it is asked
    // again once the editor closes.
    if (m_cartController->selectedLine()) {
        m_revalidateAfterEditor = true;
        co_return;
    }
    if (!reply->isSuccess) {
        const QString message = reply->error && reply->error->message ? *reply->error->message : text(QStringLiteral("error"));
        auto dialog = m_services.presenter->showErrorDialog(message, QString());
        co_await std::move(dialog);
        if (self)
            emit screenFocusRequested();
        co_return;
    }
    if (reply->data) {
        auto applying = applyDraft(isReturns() ? reply->data->asReturn() : *reply->data, isCurrent);
        co_await std::move(applying);
    }
}

// The sale as a draft invoice; with `isSubmit` the service turns it into an invoice.
ValidateTransactionInputModel POSTransactionsController::draftRequest(const POSCustomerTransaction &sale, const POSMasterDataLoadedState &state,
                                                                      bool isSubmit, std::optional<QString> localId) const
{
    const POSTransactionManager::DraftSale draft{m_session->profileData().currency.id.value_or(QString()),
                                                 sale.customer()->id.value_or(QString()),
                                                 sale.invoiceId,
                                                 isReturns(),
                                                 isSubmit,
                                                 m_session->openShift().openShiftId,
                                                 state.paymentLines()->lines()};
    POSTransactionManager::DraftOptions options;
    options.bypassGrandTotalDiscountValidations = sale.bypassGrandTotalDiscountValidations;
    options.localId = std::move(localId);
    return POSTransactionManager::buildDraftRequest(draft, *sale.cart(), options);
}

QCoro::Task<> POSTransactionsController::applyDraft(POSDraftInvoiceOutputModel draft, StillCurrent isCurrent)
{
    POSCustomerTransaction &sale = currentTransaction();
    const double oldCap = getMaxDiscount();
    sale.maxGrandTotalDiscountPercentage = draft.maxGrandTotalDiscountPercent;
    sale.maxGrandTotalDiscountAmount = draft.maxGrandTotalDiscountAmount;
    if (getMaxDiscount() < oldCap) {
        sale.approvedDiscount = 0;
        sale.bypassGrandTotalDiscountValidations = false;
    }
    posCart().setDiscountPercent(draft.additionalDiscountPercent);
    const std::optional<QList<CartLinePtr>> lines = co_await rebuildLines(draft, isCurrent);
    if (!lines || !isCurrent())
        co_return;
    posCart().replaceLines(*lines);
    posCart().setDiscountPercent(draft.additionalDiscountPercent);
    double taxes = 0;
    for (const POSTaxOutputModel &tax : draft.taxes)
        taxes += tax.amount;
    posCart().setServerTotals({draft.netTotal, draft.itemsTotal, draft.grandTotal, taxes});
    sale.invoiceId = draft.invoiceId;
    // Only a reply that reached the cart validates it.
    setValidated(true);
}

// The reply's lines by position; none, after the not-found message, when an item is not stored,
// and none without a word once the reply is stale.
QCoro::Task<std::optional<QList<CartLinePtr>>> POSTransactionsController::rebuildLines(const POSDraftInvoiceOutputModel &draft,
                                                                                        StillCurrent isCurrent)
{
    const QList<CartLinePtr> oldLines = posCart().lines();
    // A reload of the profile meanwhile replaces the session's copy.
    const std::shared_ptr<const POSProfileData> profile = m_session->sharedProfileData();
    QList<CartLinePtr> lines;
    for (int i = 0; i < draft.items.size(); ++i) {
        const POSItemCartOutputModel &p = draft.items.at(i);
        // An extra line of the service (an offer) has no cart line to take its units from.
        const CartLinePtr old = i < oldLines.size() ? oldLines.at(i) : nullptr;
        const std::optional<POSItem> item = co_await m_itemController->getItemById(p.id);
        if (!isCurrent())
            co_return std::nullopt;
        if (!item) {
            setValidated(false);
            showError(text(QStringLiteral("item_not_found_format"), {p.id}));
            co_return std::nullopt;
        }
        QList<CartLineTax> taxes;
        for (const SalesTax &tax : profile->salesTaxes)
            taxes << CartLineTax::fromSalesTax(tax, item->taxes);
        POSItem source = *item;
        source.drugInfo.reset();
        CartLine::Options options;
        options.batchCode = p.batchNumber;
        options.serialNumber = p.serialNumber;
        options.expiryDate = old ? old->expiryDate : std::nullopt;
        options.uoms = old ? old->uoms : item->uoms;
        source.addons.clear();
        CartLinePtr line = CartLine::fromItem(taxes, profile->currency, source, i, options);
        if (old && old->id == p.id)
            line->addonLines = old->addonLines;
        line->maxAllowedDiscountPercent = p.maxDiscountPercent;
        line->setSelectedUOM(p.unitOfMeasurement);
        // The line keeps the item's own unit and a price per that unit, so a line of a larger unit
        // still knows how many default units it holds when it is stored or edited again.
        line->priceListRate = p.priceListRate / line->unitFactor();
        line->setEnteredQuantity(p.quantity);
        line->setEnteredRate(p.rate);
        line->setPriceRate(p.priceListRate);
        line->setEnteredDiscountValue(p.discountAmount);
        line->serialNumber = p.serialNumber;
        line->batchNumber = p.batchNumber;
        if (old)
            line->lineUOMsWithQty = old->lineUOMsWithQty;
        // The service has seen this line: cancelling its editor must not drop it.
        line->isUnconfirmed = false;
        lines << line;
    }
    co_return lines;
}

// ---- Checkout and submission -----------------------------------------------------------------

void POSTransactionsController::startCheckout()
{
    const auto loaded = currentTransaction().stateAs<POSMasterDataLoadedState>();
    if (!loaded || currentTransaction().isRecorded() || posCart().lines().isEmpty())
        return;
    setState(POSTransactionCheckoutState::copy(*loaded));
    currentTransaction().setInCheckout(true);
    emit amountFocusRequested();
}

void POSTransactionsController::cancelCheckout()
{
    currentTransaction().setInCheckout(false);
    const auto current = state();
    if (current && typeid(*current) == typeid(POSTransactionCheckoutState))
        setState(POSMasterDataLoadedState::copy(static_cast<const POSMasterDataLoadedState &>(*current)));
}

// An empty message refuses without a word: the controller went while the supervisor was asked.
QCoro::Task<POSTransactionsController::Message> POSTransactionsController::validateDiscount(const POSMasterDataLoadedState &state)
{
    const QPointer<POSTransactionsController> self(this);
    POSCustomerTransaction &sale = currentTransaction();
    const double discount = posCart().discountValue();
    const double cap = getMaxDiscount();
    if (cap > 0 && discount > cap) {
        if (discount <= round2(sale.approvedDiscount))
            co_return std::nullopt;
        const bool approved = co_await m_services.appModel->checkTOTPFeature(discountFeature);
        if (!self)
            co_return QString();
        if (!approved) {
            const double limit = sale.approvedDiscount != 0 ? sale.approvedDiscount : cap;
            co_return text(QStringLiteral("exceeded_max_discount"),
                           {asFixed(limit) + QLatin1Char(' ') + state.profileData().currency.title.value_or(QString())});
        }
        sale.bypassGrandTotalDiscountValidations = true;
        sale.approvedDiscount = discount;
        co_return std::nullopt;
    }
    const QList<LocalizedObject> &restricted = state.profileData().itemGroupsRestrictedInReturn;
    if (isReturns() && !restricted.isEmpty()) {
        const bool hasRestricted = std::ranges::any_of(posCart().lines(), [&restricted](const CartLinePtr &line) {
            return std::ranges::any_of(restricted, [&line](const LocalizedObject &group) { return group.id == line->itemGroup.id; });
        });
        if (hasRestricted) {
            const bool approved = co_await m_services.appModel->checkTOTPFeature(discountFeature);
            if (!self)
                co_return QString();
            if (!approved)
                co_return text(QStringLiteral("returning_item_is_restricted"));
        }
    }
    co_return std::nullopt;
}

QCoro::Task<bool> POSTransactionsController::validateTransaction(std::shared_ptr<POSMasterDataLoadedState> state)
{
    if (!validateConnection(*state) || !validateCustomer())
        co_return false;
    if (const Message incomplete = POSCartController::missingBatchOrSerial(posCart().lines())) {
        showError(*incomplete);
        co_return false;
    }
    const QList<LocalizedObject> &payments = state->paymentLines()->lines();
    const double paid = state->paymentLines()->totalAmount();
    const bool negativeLine = std::ranges::any_of(payments, [](const LocalizedObject &line) { return line.amount < 0; });
    if (negativeLine || paid < 0) {
        showError(text(QStringLiteral("invalid_amount")), text(QStringLiteral("amount_below_zero")));
        co_return false;
    }
    if (const double total = std::abs(posCart().grandTotal()); round2(paid) > total) {
        showError(text(QStringLiteral("invalid_amount")), text(QStringLiteral("amount_above_total"), {asFixed(paid), asFixed(total)}));
        co_return false;
    }
    if (const Message method = isReturns() ? RefundMethods::notAllowed(payments, state->profileData().paymentMethods) : std::nullopt) {
        showError(text(QStringLiteral("payment_method_not_allowed_in_returns"), {*method}));
        co_return false;
    }
    if (isSales()) {
        const double remaining = currentTransaction().remainingAmount();
        if (!state->profileData().allowPartialPayment && remaining < 0) {
            showError(text(QStringLiteral("short_paid_amount")));
            co_return false;
        }
        if (state->profileData().allowPartialPayment && remaining < 0
            && std::abs(remaining) > state->values().customerBalance().availableCredit) {
            showError(text(QStringLiteral("exceeded_credit_limit")));
            co_return false;
        }
    }
    if (const Message refused = co_await validateDiscount(*state)) {
        if (!refused->isEmpty())
            showError(*refused);
        co_return false;
    }
    co_return true;
}

POSTransaction POSTransactionsController::buildTransaction(const POSMasterDataLoadedState &state, const QString &deviceId,
                                                           double balanceBefore)
{
    const POSCustomerTransaction &sale = currentTransaction();
    const POSProfileData &profile = state.profileData();
    const double paid = state.paymentLines()->totalAmount();
    POSTransaction record;
    record.serverTransactionId = sale.invoiceId;
    record.transactionType = m_transactionType;
    record.shiftId = m_session->openShift().openShiftId;
    record.userId = m_services.appModel->userId();
    record.customer = LocalizedObject(sale.customer()->id, sale.customer()->title);
    record.deviceId = deviceId;
    record.deviceName = profile.deviceName;
    record.timestamp = QDateTime::currentDateTime();
    record.currency = profile.currency;
    record.grandTotal = posCart().grandTotal();
    record.changeAmount = asFixed(paid - posCart().grandTotal()).toDouble();
    for (const LocalizedObject &line : state.paymentLines()->lines())
        record.payments << POSPayment{line, line.amount};
    for (const CartLinePtr &line : posCart().lines())
        record.items << POSTransactionItem::fromTableItem(*line);
    record.forceOnline = profile.forceOnlineMode;
    record.notes = notes;
    record.needsReview = m_needsReview;
    record.balanceBefore = balanceBefore;
    record.grandTotalDiscountPercentage = posCart().discountPercent();
    record.grandTotalDiscountValue = posCart().discountValue();
    // The sale's own approval: the profile only allows a supervisor to give one.
    record.bypassGrandTotalDiscountValidations = sale.bypassGrandTotalDiscountValidations;
    return record;
}

QCoro::Task<> POSTransactionsController::createTransaction()
{
    const auto loaded = currentTransaction().stateAs<POSMasterDataLoadedState>();
    if (!loaded || currentTransaction().stateAs<POSTransactionCreatedState>() || m_isSubmitting)
        co_return;
    const QPointer<POSTransactionsController> self(this);
    // A second press while the checks wait (a supervisor code, the device id) must not store the sale twice.
    setSubmitting(true);
    bool created = false;
    try {
        auto asking = mayRecordSameCartAgain();
        if (co_await std::move(asking) && self) {
            auto storing = storeTransaction(loaded);
            created = co_await std::move(storing);
        }
    } catch (...) {
        if (self)
            setSubmitting(false);
        throw;
    }
    if (!self)
        co_return;
    setSubmitting(false);
    if (!created)
        co_return;
    auto submission = submitAndComplete();
    co_await std::move(submission);
}

QCoro::Task<bool> POSTransactionsController::storeTransaction(std::shared_ptr<POSMasterDataLoadedState> loaded)
{
    const QPointer<POSTransactionsController> self(this);
    auto checks = validateTransaction(loaded);
    const bool valid = co_await std::move(checks);
    if (!valid || !self)
        co_return false;
    const double balanceBefore = isOnline() ? loaded->values().customerBalance().balance : 0;
    loaded->setLoading(true);
    const QString deviceId = co_await m_services.deviceId();
    if (!self) {
        loaded->setLoading(false);
        co_return false;
    }
    POSTransaction record = buildTransaction(*loaded, deviceId, balanceBefore);
    const LoggerWithTag logger = m_logger;
    POSRecordSender::StoredTransaction stored;
    try {
        auto storing = m_services.sender->storeTransaction(record);
        stored = co_await std::move(storing);
    } catch (const std::exception &error) {
        logger.error(QStringLiteral("The sale could not be stored: ") + QString::fromUtf8(error.what()));
    }
    loaded->setLoading(false);
    // A sale stored as the screen went is the sync's once its claim goes with this frame.
    if (!stored.saved || !self)
        co_return false;
    const auto created = POSTransactionCreatedState::fromState(*loaded, record);
    created->recorded = {draftRequest(currentTransaction(), *loaded, true, record.posTransactionId), ReceiptCart::fromCart(posCart()),
                         currentTransaction().customer()};
    created->claim = std::move(stored.claim);
    setState(created);
    currentTransaction().setSendNotice({});
    co_return true;
}

QCoro::Task<> POSTransactionsController::finishSubmitted()
{
    const auto created = currentTransaction().stateAs<POSTransactionCreatedState>();
    if (!created || currentTransaction().stateAs<POSTransactionSubmittedState>())
        co_return;
    const QPointer<POSTransactionsController> self(this);
    if (isOnline()) {
        const POSCustomerPtr customer = currentTransaction().customer();
        const double balanceAfter =
            co_await m_customerController->getCustomerBalance(customer->id.value_or(QString()), m_session->sessionProfileId());
        if (!self)
            co_return;
        created->transaction.balanceAfter = balanceAfter;
        POSCustomerBalance balance = created->values().customerBalance();
        balance.balance = balanceAfter;
        created->values().setCustomerBalance(balance);
    }
    setState(POSTransactionSubmittedState::fromState(*created));
    co_await m_customerController->updateCustomerBalanceAfterTransaction();
    if (self)
        co_await printReceipt();
}

QCoro::Task<bool> POSTransactionsController::submitTransaction()
{
    const auto created = currentTransaction().stateAs<POSTransactionCreatedState>();
    if (!created)
        co_return false;
    const POSTransaction record = created->transaction;
    if (!isOnline()) {
        // Under forced online mode the sale is not done until the service has it.
        if (record.forceOnline) {
            m_services.policy.showNoInternetConnectionPopup();
            co_return false;
        }
        if (m_syncController)
            startDetached(m_syncController->refresh(), m_logger);
        created->claim.reset();
        co_return true;
    }
    const POSCustomerTransactionPtr sale = m_session->currentTransaction();
    const QPointer<POSTransactionsController> self(this);
    // The request recorded with the sale: the screen may show something else by now.
    ValidateTransactionInputModel request =
        created->recorded.submission ? *created->recorded.submission : draftRequest(*sale, *created, true, record.posTransactionId);
    created->setLoading(true);
    sale->setSendNotice({});
    auto sending = m_services.sender->submitTransaction(record, std::move(request), created->claim, false);
    const SendAnswer<POSDraftInvoiceOutputModel> answer = co_await std::move(sending);
    created->setLoading(false);
    // Gone with its screen, the sale is as the sender wrote it down.
    if (!self)
        co_return false;
    if (answer.isTaken())
        co_return true;
    if (answer.isRefused()) {
        reopenRefused(created, answer.reason);
        co_return false;
    }
    if (!record.forceOnline) {
        // The sync sends it, and the service keeps one sale per local id.
        m_services.presenter->showToast(text(QStringLiteral("sale_queued_after_lost_answer")));
        created->claim.reset();
        co_return true;
    }
    if (mayHaveReachedService(answer, m_services.policy))
        sale->setSendNotice(text(QStringLiteral("sale_answer_lost")));
    co_return false;
}

void POSTransactionsController::reopenRefused(const std::shared_ptr<POSTransactionCreatedState> &created, const QString &reason)
{
    if (state() != created)
        return;
    setState(POSTransactionCheckoutState::copy(*created));
    currentTransaction().setInCheckout(true);
    currentTransaction().setSendNotice(text(QStringLiteral("sale_refused"), {StringExtensions::isolated(reason)}));
}

void POSTransactionsController::setSubmitting(bool submitting)
{
    if (m_isSubmitting == submitting)
        return;
    m_isSubmitting = submitting;
    emit isSubmittingChanged();
}

QCoro::Task<> POSTransactionsController::submitAndComplete()
{
    const auto created = currentTransaction().stateAs<POSTransactionCreatedState>();
    if (!created || currentTransaction().stateAs<POSTransactionSubmittedState>() || m_isSubmitting)
        co_return;
    const QPointer<POSTransactionsController> self(this);
    setSubmitting(true);
    const std::optional<QString> localId = created->transaction.posTransactionId;
    try {
        bool submitted = localId && m_submittedId == localId;
        if (!submitted) {
            auto submission = submitTransaction();
            submitted = co_await std::move(submission);
            if (submitted && self)
                m_submittedId = localId;
        }
        if (submitted && self) {
            auto finishing = finishSubmitted();
            co_await std::move(finishing);
        }
    } catch (...) {
        if (self)
            setSubmitting(false);
        throw;
    }
    if (self)
        setSubmitting(false);
}

QCoro::Task<> POSTransactionsController::printReceipt()
{
    const auto submitted = currentTransaction().stateAs<POSTransactionSubmittedState>();
    if (!submitted)
        co_return;
    const QPointer<POSTransactionsController> guard(this);
    if (submitted->printCount() > 0) {
        const bool granted = co_await m_services.appModel->checkTOTPFeature(reprintFeature);
        if (!guard)
            co_return;
        if (!granted) {
            showError(text(QStringLiteral("already_printed")));
            co_return;
        }
    }
    submitted->setLoading(true);
    // The sale as recorded, whatever the screen shows by now.
    const POSCustomerPtr customer = submitted->recorded.customer ? submitted->recorded.customer : currentTransaction().customer();
    bool printed = false;
    std::optional<QString> failure;
    // The screen may close while the print dialog is open: the printer and the state outlive it.
    const std::shared_ptr<POSPrinterController> printer = m_printerController;
    const LoggerWithTag logger = m_logger;
    PolicyPresenter *presenter = m_services.presenter;
    try {
        auto printing = printer->printTransactionReceipt(*m_services.appModel, submitted->recorded.receipt, *customer,
                                                                     !isOnline(), m_session->profileData().receiptPrintFormat,
                                                                     submitted->transaction);
        printed = co_await std::move(printing);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    submitted->setLoading(false);
    // The sale is stored and sent; a printer fault must not escape a shortcut that did not wait.
    if (failure) {
        logger.error(QStringLiteral("The receipt was not printed: ") + *failure);
        if (guard) {
            auto dialog = presenter->showErrorDialog(text(QStringLiteral("print_failed")), *failure);
            co_await std::move(dialog);
        }
    }
    if (printed)
        submitted->setPrintCount(submitted->printCount() + 1);
}

// ---- Keyboard entry --------------------------------------------------------------------------

void POSTransactionsController::initializeShortcuts()
{
    const auto run = [this](QCoro::Task<> task) { QCoro::connect(std::move(task), this, [] {}); };
    EventBus &bus = ServiceConfiguration::eventBus();
    // Each with the name under which the screens show its keys beside its control.
    const std::vector<std::tuple<QString, KeyboardShortcut, std::function<void()>>> named{
        {QStringLiteral("selectCustomer"), {Qt::Key_S, false, true, false}, [&bus] { bus.fire(POSSelectCustomerEvent{}); }},
        {QStringLiteral("customerDetails"), {Qt::Key_C, false, false, true}, [&bus] { bus.fire(POSDetailsCustomerEvent{}); }},
        {QStringLiteral("newCustomer"), {Qt::Key_N, false, false, true}, [&bus] { bus.fire(POSCreateNewCustomerEvent{}); }},
        {QStringLiteral("newSale"), {Qt::Key_N, false, true, false},
         [this] {
             auto task = startNewTransaction();
             QCoro::connect(std::move(task), this, [](bool) {});
         }},
        {QStringLiteral("checkout"), {Qt::Key_C, false, true, false}, [this] { startCheckout(); }},
        {QStringLiteral("validate"), {Qt::Key_V, false, true, false}, [this, run] { run(validate()); }},
        {QStringLiteral("reload"), {Qt::Key_R, false, false, true}, [this, run] { run(reloadMasterData()); }},
        {QStringLiteral("itemSearch"), {Qt::Key_I, false, false, true}, [this] { emit itemListFocusRequested(); }},
        {QStringLiteral("cart"), {Qt::Key_I, false, true, false}, [this] { emit cartTableFocusRequested(); }},
        {QStringLiteral("print"), {Qt::Key_P, false, true, false}, [this, run] { run(printReceipt()); }},
        {QStringLiteral("deleteLine"), {Qt::Key_Delete, false, false, false}, [this] { deleteCartLine(); }},
        {QStringLiteral("create"), {Qt::Key_C, true, true, false},
         [this, run] {
             const auto current = state();
             if (current && typeid(*current) == typeid(POSTransactionCheckoutState))
                 run(createTransaction());
         }},
        {QStringLiteral("discount"), {Qt::Key_D, false, true, false}, [this] { onDiscountTap(); }},
        {QStringLiteral("editSale"), {Qt::Key_Escape, false, false, true}, [this] { closeCurrentScreen(); }},
    };
    for (const auto &[name, keys, action] : named) {
        m_shortcuts.emplace_back(keys, action);
        m_shortcutNames.insert(name, keys);
    }
}

QString POSTransactionsController::shortcutText(const QString &name) const
{
    const auto found = m_shortcutNames.constFind(name);
    if (found == m_shortcutNames.constEnd())
        return {};
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, found->shift);
    modifiers.setFlag(Qt::AltModifier, found->alt);
    modifiers.setFlag(Qt::ControlModifier, found->control);
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(found->key))).toString(QKeySequence::NativeText);
}

bool POSTransactionsController::onPOSKey(const QKeyEvent &event)
{
    return matchShortcuts(m_shortcuts, event);
}

void POSTransactionsController::deleteCartLine()
{
    const CartLinePtr line = m_cartController->selectedLine();
    if (!line)
        return;
    m_cartController->removeLine(line);
    m_cartController->setSelectedLine(nullptr);
}

void POSTransactionsController::onDiscountTap()
{
    const auto loaded = currentTransaction().stateAs<POSMasterDataLoadedState>();
    if (!loaded || currentTransaction().isRecorded() || posCart().lines().isEmpty() || !loaded->profileData().allowGrandTotalDiscount)
        return;
    if (!validateConnection(*loaded))
        return;
    emit discountEditorRequested();
}

void POSTransactionsController::onPromoCodeTap()
{
    const auto loaded = currentTransaction().stateAs<POSMasterDataLoadedState>();
    if (!loaded || !validateConnection(*loaded))
        return;
    if (!posCart().lines().isEmpty())
        emit promoCodeDialogRequested();
}

void POSTransactionsController::setExtrasEnabled(bool enabled)
{
    if (m_extrasEnabled == enabled)
        return;
    m_extrasEnabled = enabled;
    emit extrasEnabledChanged();
}

void POSTransactionsController::closeCurrentScreen()
{
    if (currentTransaction().inCheckout())
        cancelCheckout();
    // As the editor's cancel: a line still waiting for its batch or serial leaves with it.
    if (const CartLinePtr line = m_cartController->selectedLine(); line && line->isUnconfirmed)
        m_cartController->removeLine(line);
    m_cartController->setSelectedLine(nullptr);
    m_itemController->setSelectedItem(std::nullopt);
}

QCoro::Task<> POSTransactionsController::addOrReplaceItem(SearchItemResult result)
{
    co_await m_cartController->addOrReplaceItem(std::move(result));
}

void POSTransactionsController::autoAddItemToCart(const QList<SearchItemResult> &page, int offset)
{
    if (page.size() != 1 || !autoAddEnabled || offset != 0)
        return;
    auto adding = addOrReplaceItem(page.first());
    QCoro::connect(std::move(adding), this, [] {});
    searchText.clear();
    m_itemController->filters.clear();
    emit itemListRefreshRequested();
}
