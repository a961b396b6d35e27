/*
 * Runs the sales or returns screen: it creates the sales controller with its helpers, passes their
 * signals on to the layouts, and answers the layouts' reads and actions. componentComplete finds
 * the session and services, calls build, then starts the scanner and the data load; session and
 * transaction type can be set only before that. watchSale and watchState move the connections to
 * the current transaction and its state whenever one is replaced. The getters read through to the
 * controller, session or parts instead of keeping copies, so a signal must follow every change
 * they show. Actions that are coroutines are started detached through run.
 */
#include "pos_v3/transactions/pos_transactions_screen_controller.h"
#include "pos_v3/transactions/pos_transactions_screen_dialogs.h"
#include "pos_v3/transactions/pos_transactions_screen_keys.h"

#include <utility>

#include "app_localizations.h"
#include "app_offline_controller.h"
#include "app_router.h"
#include "pos_v3/managers/pos_shift_navigation.h"
#include "configuration/detached_task.h"
#include "configuration/policy_presenter.h"
#include "configuration/service_configuration.h"
#include "controls/app_dialog_service.h"
#include "controls/device_helper.h"
#include "database/database_viewer_controller.h"
#include "pos_v3/helpers/headless_browser.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/helpers/print_service.h"
#include "pos_v3/helpers/template_value.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "pos_v3/managers/pos_shift_navigation.h"
#include "pos_v3/master_data/master_data_controller.h"
#include "pos_v3/models/cart_lines_extensions.h"
#include "pos_v3/models/pos_transaction_type.h"
#include "screen_services.h"

#include <limits>

namespace {

// Created on first use and shared by every instance of the screen.
const LoggerWithTag &logger()
{
    static const LoggerWithTag tagged = makeLogger(QStringLiteral("POSTransactionsScreen"));
    return tagged;
}

} // namespace

// Builds nothing yet: session, type, key area and current page can be set first, and
// componentComplete does the rest.
POSTransactionsScreenController::POSTransactionsScreenController(QObject *parent) : QObject(parent) {}

// Builds at once from the given services. componentComplete then finds m_controller set and
// returns, so this way in starts neither the scanner nor the data load.
POSTransactionsScreenController::POSTransactionsScreenController(POSTransactionsController::Services services,
                                                                 POSSessionPtr session, QString transactionType, QObject *parent)
    : QObject(parent), m_session(std::move(session)), m_transactionType(std::move(transactionType))
{
    build(std::move(services));
}

// m_parts is set to null before its object is deleted. The handlers that build connects to the
// selected line and the selected item can still run while the sales controller is being deleted,
// and they test m_parts before using it.
POSTransactionsScreenController::~POSTransactionsScreenController()
{
    // The parts hold the sales controller's children: they go first, and the sales controller may
    // still drop its selected item as it goes.
    delete std::exchange(m_parts, nullptr);
    // Created in build without a parent, so it has to be deleted explicitly.
    delete m_controller;
}

// Gathers the app-wide services for the sales controller. Without a session manager, sync and
// sender stay null, and componentComplete then refuses to build.
POSTransactionsController::Services POSTransactionsScreenController::appServices()
{
    const ScreenServices screen = ScreenServices::current();
    // posSessionManager is a callable that may be unset, so it is tested before it is called, and
    // its result may still be null.
    POSSessionManager *manager = screen.posSessionManager ? screen.posSessionManager() : nullptr;
    // Designated initialisers must stay in the order in which Services declares its members.
    return {
        .appModel = screen.appModel,
        .presenter = screen.presenter,
        .policy = screen.errorPolicy(),
        .onlineSource = &AppOfflineController::instance(),
        .confirm = &AppDialogService::confirm,
        .confirmWhile = &AppDialogService::confirmWhile,
        .downloadDialog = &MasterDataController::showMasterDataLoader,
        .deviceId = &DeviceHelper::getDeviceId,
        .printService = PrintService::forScreens(),
        .sync = manager ? manager->sync() : nullptr,
        .sender = manager ? manager->sender() : nullptr,
    };
}

void POSTransactionsScreenController::componentComplete()
{
    // Already built by the constructor that takes services; a second build would replace the
    // controller and connect everything twice.
    if (m_controller)
        return;
    // A session handed over through setSession wins; the manager's session is only the fallback.
    if (!m_session) {
        const ScreenServices screen = ScreenServices::current();
        if (POSSessionManager *manager = screen.posSessionManager ? screen.posSessionManager() : nullptr)
            m_session = manager->session();
    }
    // Without a session the screen stays unbuilt: m_controller remains null and the getters keep
    // answering with their empty defaults.
    if (!m_session) {
        logger().error(QStringLiteral("The sales screen was opened without a session"));
        return;
    }
    POSTransactionsController::Services services = appServices();
    // Checked before build, because a sale made on this screen may have to wait in the queue and
    // needs something to send it.
    if (!services.sync || !services.sender) {
        logger().error(QStringLiteral("The sales screen was opened without the sending of queued sales"));
        return;
    }
    // Must come before the next step, since m_keys exists only after build. The page flag is
    // passed along because setCurrentPage may already have run while there was no m_keys to tell.
    build(std::move(services));
    m_keys->startScanner(m_isCurrentPage);
    // The first receipt of the day should not wait for the renderer to start.
    HeadlessBrowser::warmUp();
    startLoad();
}

// Before build only the flag is remembered, and componentComplete hands it to the scanner.
// Afterwards listening follows the flag directly, so a covered screen does not take keys meant for
// another page.
void POSTransactionsScreenController::setCurrentPage(bool current)
{
    if (current == m_isCurrentPage)
        return;
    m_isCurrentPage = current;
    if (m_keys)
        m_keys->setListening(current);
    emit currentPageChanged();
}

void POSTransactionsScreenController::setSession(POSSession *session)
{
    // After build the controller, the parts and the connections all hold the first session, so a
    // later one is ignored.
    if (m_controller || !session)
        return;
    const ScreenServices screen = ScreenServices::current();
    // If the manager holds this very session, its shared pointer is taken and ownership is shared.
    // Otherwise the pointer gets a deleter that does nothing, so whoever owns the session must
    // keep it alive longer than this screen.
    POSSessionManager *manager = screen.posSessionManager ? screen.posSessionManager() : nullptr;
    // The session manager owns the session; a jump hands over the one it holds.
    m_session = manager && manager->session().get() == session ? manager->session() : POSSessionPtr(session, [](POSSession *) {});
}

void POSTransactionsScreenController::setTransactionType(const QString &type)
{
    // build passes the type to the controller and the parts, so a change after that would leave
    // them disagreeing with isSales.
    if (m_controller)
        return;
    m_transactionType = type;
}

// Runs once and needs m_session to be set. The order matters: the keys take the item list from the
// parts, and watchSale uses the parts, so it comes near the end.
void POSTransactionsScreenController::build(POSTransactionsController::Services services)
{
    // Read before services is moved into the controller on the next line.
    m_onlineSource = services.onlineSource;
    m_controller = new POSTransactionsController(std::move(services), logger(), m_session, m_transactionType);
    POSTransactionsController *controller = m_controller;
    // The pointer is guarded because the back action may be asked after the sales controller is
    // gone; then there is nothing left to object and the answer is true.
    m_leaveCheck = new AppBarBackAction([controller = QPointer(controller)]() -> QCoro::Task<std::optional<bool>> {
        if (!controller)
            co_return true;
        co_return co_await controller->canPopScreen();
    }, this);
    // The remaining and the change follow the grand total while the payment block is open.
    connect(this, &POSTransactionsScreenController::saleChanged, this, [this] {
        // amountFields is null while no payment block is open, and then there is no total to
        // update.
        if (amountFields() && m_controller)
            amountFields()->setTotal(m_controller->posCart().grandTotal());
    });
    // A separate action from m_leaveCheck because leaving by keyboard asks the controller a
    // different question.
    m_keyboardLeaveCheck = new AppBarBackAction([controller = QPointer(controller)]() -> QCoro::Task<std::optional<bool>> {
        if (!controller)
            co_return true;
        auto asked = controller->canLeaveByKeyboard();
        co_return co_await std::move(asked);
    }, this);
    // Nothing more is recorded into a closed shift: the screen goes, whoever closed it.
    connect(m_session.get(), &POSSession::shiftClosed, this, &POSTransactionsScreenController::shiftEnded);
    // A shift closed before this screen connected sends no further signal, so it is reported from
    // here. The queued call waits until build has returned, so listeners do not react to a
    // half-built screen.
    if (m_session->isShiftClosed())
        QMetaObject::invokeMethod(this, &POSTransactionsScreenController::shiftEnded, Qt::QueuedConnection);
    // m_leaveCheck must exist by now, since setScreen receives it together with the session and
    // the route name.
    m_featuresButtons = new POSFeaturesButtonsController(controller->appModel(), m_onlineSource,
                                                         POSFeaturesButtonsController::appNavigator(), this);
    m_featuresButtons->setScreen(m_leaveCheck, m_session.get(), routeName());
    // The parts keep using the controller they are given here, which is why the destructor removes
    // them before it.
    m_parts = new POSTransactionsScreenParts(*controller, m_session, m_onlineSource, m_transactionType, logger(), this);
    connect(m_parts, &POSTransactionsScreenParts::saleModelsChanged, this, &POSTransactionsScreenController::saleModelsChanged);
    connect(m_parts, &POSTransactionsScreenParts::paymentModelsChanged, this, &POSTransactionsScreenController::paymentModelsChanged);
    connect(m_parts, &POSTransactionsScreenParts::lineEditorChanged, this, &POSTransactionsScreenController::lineEditorChanged);
    connect(m_parts, &POSTransactionsScreenParts::cashChosen, this, &POSTransactionsScreenController::cashChosen);
    m_keys = new POSTransactionsScreenKeys(*controller, m_parts->itemList(), this);
    // The key area may have been set before build, when there was no m_keys to receive it.
    m_keys->setArea(m_keyArea);
    m_dialogs = new POSTransactionsScreenDialogs(*controller, m_session, logger(), this);
    connect(controller, &POSTransactionsController::itemListFocusRequested, this, &POSTransactionsScreenController::itemFocusRequested);
    connect(controller, &POSTransactionsController::cartTableFocusRequested, this, &POSTransactionsScreenController::cartFocusRequested);
    connect(controller, &POSTransactionsController::amountFocusRequested, this, &POSTransactionsScreenController::amountFocusRequested);
    connect(controller, &POSTransactionsController::extrasEnabledChanged, this, &POSTransactionsScreenController::extrasChanged);
    // Whether the sale is validated decides validateEnabled and createEnabled, so the change is
    // announced as saleChanged.
    connect(controller, &POSTransactionsController::isValidatedChanged, this, &POSTransactionsScreenController::saleChanged);
    connect(controller, &POSTransactionsController::isSubmittingChanged, this, &POSTransactionsScreenController::stateFlagsChanged);
    connect(controller, &POSTransactionsController::deviceNameChanged, this, &POSTransactionsScreenController::profileChanged);
    connect(&controller->syncController(), &POSSyncTransactionController::unsyncedCountChanged, this,
            &POSTransactionsScreenController::unsyncedCountChanged);
    // The line editor is remade before the signals go out, so a view that reacts to them reads the
    // editor of the new line and not the old one. The selected line also decides checkoutEnabled,
    // hence saleChanged.
    connect(&controller->cartController(), &POSCartController::selectedLineChanged, this, [this] {
        if (m_parts)
            m_parts->remakeLineEditor();
        emit detailsContentChanged();
        emit saleChanged();
    });
    // Same order as for the selected line: the parts follow first, then the views are told.
    connect(&controller->itemController(), &POSItemController::selectedItemChanged, this, [this] {
        if (m_parts)
            m_parts->followSelectedItem();
        emit detailsContentChanged();
        emit saleChanged();
    });
    // The string form of connect looks the signal up by name at run time, so the source's static
    // type need not declare it. A misspelt name would still compile and only warn when run. Going
    // on or offline changes createEnabled.
    if (m_onlineSource)
        connect(m_onlineSource, SIGNAL(isOnlineChanged()), this, SIGNAL(saleChanged()));
    connect(m_session.get(), &POSSession::currentTransactionChanged, this, &POSTransactionsScreenController::watchSale);
    connect(m_session.get(), &POSSession::profileDataChanged, this, &POSTransactionsScreenController::profileChanged);
    // Called directly for the sale already in progress, as the session signals only later changes.
    watchSale();
    // Comes last so that listeners find every part in place.
    emit readyChanged();
}

// The caller does not wait for the task, so code after a call to run cannot count on its outcome.
void POSTransactionsScreenController::run(QCoro::Task<> task)
{
    startDetached(std::move(task), logger());
}

// ---- Following the sale ----------------------------------------------------------------------

void POSTransactionsScreenController::watchSale()
{
    // Attaches the screen to the current transaction; it runs at build and whenever the session
    // switches sale.
    POSCustomerTransaction &sale = m_controller->currentTransaction();
    // A sale put on hold lives on in the session, so its signals have to be cut off or they would
    // refresh the screen for the wrong sale.
    disconnect(m_cartConnection);
    disconnect(m_customerConnection);
    disconnect(m_checkoutConnection);
    disconnect(m_stateConnection);
    disconnect(m_contractingConnection);
    disconnect(m_noticeConnection);
    m_cartConnection = connect(sale.cart(), &POSCart::changed, this, &POSTransactionsScreenController::saleChanged);
    m_customerConnection = connect(&sale, &POSCustomerTransaction::customerChanged, this, &POSTransactionsScreenController::saleChanged);
    m_checkoutConnection = connect(&sale, &POSCustomerTransaction::detailsChanged, this, &POSTransactionsScreenController::detailsContentChanged);
    m_stateConnection = connect(&sale, &POSCustomerTransaction::stateChanged, this, &POSTransactionsScreenController::watchState);
    m_contractingConnection = connect(&sale.contracting(), &POSContracting::changed, this, &POSTransactionsScreenController::contractingChanged);
    m_noticeConnection = connect(&sale, &POSCustomerTransaction::sendNoticeChanged, this, &POSTransactionsScreenController::sendNoticeChanged);
    // Models first, then the signals, so the views never read models of the previous sale in
    // answer to them.
    m_parts->remakeSaleModels();
    // A sale that becomes current brings its own state without signalling a state change, so the
    // state is taken up here.
    watchState();
    emit saleChanged();
    emit detailsContentChanged();
    emit sendNoticeChanged();
}

// Attaches to the signals that only certain states have, then lets the parts and views catch up.
// It runs on every state change and from watchSale.
void POSTransactionsScreenController::watchState()
{
    // These connections belong to the former state object, which may outlive its turn, for
    // instance in a held sale.
    for (const QMetaObject::Connection &connection : std::as_const(m_stateFlagConnections))
        disconnect(connection);
    m_stateFlagConnections.clear();
    if (const auto initial = m_controller->currentTransaction().stateAs<POSTransactionsInitialState>()) {
        auto *state = initial.get();
        m_stateFlagConnections << connect(state, &POSTransactionsInitialState::isLoadingChanged, this, &POSTransactionsScreenController::stateFlagsChanged)
                               << connect(state, &POSTransactionsInitialState::isValidatingChanged, this, &POSTransactionsScreenController::stateFlagsChanged)
                               << connect(state, &POSTransactionsInitialState::errorTextChanged, this, &POSTransactionsScreenController::stateFlagsChanged);
    }
    if (const auto submitted = m_controller->currentTransaction().stateAs<POSTransactionSubmittedState>())
        m_stateFlagConnections << connect(submitted.get(), &POSTransactionSubmittedState::printCountChanged, this,
                                          &POSTransactionsScreenController::stateFlagsChanged);
    // The parts adjust to the state before any view hears of it.
    m_parts->followState(isLoaded());
    // The kind of state, its loading and error flags, the print count and the enabled buttons can
    // all differ after a change of state, so each group of readers is told.
    emit stateChanged();
    emit stateFlagsChanged();
    emit contractingChanged();
    emit saleChanged();
}

// ---- Values the layouts read -----------------------------------------------------------------

bool POSTransactionsScreenController::isSales() const
{
    return POSTransactionType::isSales(m_transactionType);
}

QString POSTransactionsScreenController::routeName() const
{
    return isSales() ? POSFeaturesButtonsController::salesRoute : POSFeaturesButtonsController::returnsRoute;
}

// Hides the viewer in production. openDatabaseViewer tests it again, so the rule does not rest on
// the button being hidden.
bool POSTransactionsScreenController::databaseViewerAllowed()
{
    return !ServiceConfiguration::isPROD();
}

POSTransactionsScreenController::StateKind POSTransactionsScreenController::stateKind() const
{
    if (!m_controller)
        return StateKind::InitialState;
    const POSCustomerTransaction &sale = m_controller->currentTransaction();
    // The tests run from the furthest state back to the loaded one and the first match wins. A
    // state that answers to more than one of these types is therefore reported as the furthest, so
    // the order must be kept.
    if (sale.stateAs<POSTransactionSubmittedState>())
        return StateKind::SubmittedState;
    if (sale.stateAs<POSTransactionCreatedState>())
        return StateKind::CreatedState;
    if (sale.stateAs<POSTransactionCheckoutState>())
        return StateKind::CheckoutState;
    if (sale.stateAs<POSMasterDataLoadedState>())
        return StateKind::LoadedState;
    return StateKind::InitialState;
}

// Payment can still be changed in checkout; it is locked once the sale is created, and stays so
// after it is submitted.
bool POSTransactionsScreenController::isPaymentLocked() const
{
    const StateKind kind = stateKind();
    return kind == StateKind::CreatedState || kind == StateKind::SubmittedState;
}

bool POSTransactionsScreenController::isLoading() const
{
    // Any state that is not the initial one gives null here and so counts as not loading.
    const auto state = m_controller ? m_controller->currentTransaction().stateAs<POSTransactionsInitialState>() : nullptr;
    return state && state->isLoading();
}

bool POSTransactionsScreenController::isValidating() const
{
    const auto state = m_controller ? m_controller->currentTransaction().stateAs<POSTransactionsInitialState>() : nullptr;
    return state && state->isValidating();
}

// Covers loading and submitting but not validating. createSale, submitSale and printSale use it to
// ignore a second tap while the first is still at work.
bool POSTransactionsScreenController::isBusy() const
{
    return isLoading() || (m_controller && m_controller->isSubmitting());
}

QString POSTransactionsScreenController::errorText() const
{
    const auto state = m_controller ? m_controller->currentTransaction().stateAs<POSTransactionsInitialState>() : nullptr;
    return state ? state->errorTextOrEmpty() : QString();
}

// Stays 0 until the sale is submitted, so printLabel offers a first print by default.
int POSTransactionsScreenController::printCount() const
{
    const auto submitted = m_controller ? m_controller->currentTransaction().stateAs<POSTransactionSubmittedState>() : nullptr;
    return submitted ? submitted->printCount() : 0;
}

QString POSTransactionsScreenController::printLabel() const
{
    // A count of 0 gives "print", and from 1 on it gives "reprint".
    return AppLocalizations::text(printCount() <= 0 ? QStringLiteral("print") : QStringLiteral("reprint"));
}

// Picks the one panel to show, in order of priority: checkout hides any selection, a selected cart
// line comes before a selected item, and the item list remains when nothing else applies.
POSTransactionsScreenController::DetailsContent POSTransactionsScreenController::detailsContent() const
{
    if (!m_controller)
        return DetailsContent::ItemList;
    if (m_controller->currentTransaction().inCheckout())
        return DetailsContent::CheckoutPanel;
    if (m_controller->cartController().selectedLine())
        return DetailsContent::LineEditor;
    if (!m_controller->itemController().selectedItem())
        return DetailsContent::ItemList;
    return DetailsContent::ItemDetails;
}

ItemDetailsController *POSTransactionsScreenController::itemDetails() const
{
    return m_parts ? m_parts->itemDetails() : nullptr;
}

double POSTransactionsScreenController::maxReturnLineQty() const
{
    // Sales, and a screen with no line open, answer 0. For a return, a line with a maximum of 3
    // answers 3, and one without a maximum answers infinity.
    if (!lineEditor() || isSales())
        return 0;
    // A line added by search has no maximum of its own, so nothing limits its return.
    return lineEditor()->line()->maxReturnQuantity.value_or(std::numeric_limits<double>::infinity());
}

bool POSTransactionsScreenController::isOnline() const
{
    return m_controller && m_controller->isOnline();
}

bool POSTransactionsScreenController::hasCustomer() const
{
    return m_controller && m_controller->currentTransaction().hasCustomer();
}

bool POSTransactionsScreenController::hasLines() const
{
    return m_controller && m_controller->posCart().isNotEmpty();
}

bool POSTransactionsScreenController::disableBackButton() const
{
    return m_controller && m_controller->disableBackButton();
}

// Goes off once the sale is validated, and comes back if the controller drops the validation while
// the cart still has lines.
bool POSTransactionsScreenController::validateEnabled() const
{
    return m_controller && !m_controller->isValidated() && hasLines();
}

bool POSTransactionsScreenController::checkoutEnabled() const
{
    // hasLines is false without a controller, so the last test is never reached with a null
    // m_controller. An open line editor blocks checkout until its line is deselected.
    return hasLines() && hasCustomer() && !m_controller->cartController().selectedLine();
}

bool POSTransactionsScreenController::createEnabled() const
{
    // Offline the sale is stored for the sync without a validation: selling offline is the point.
    return m_controller && (m_controller->isValidated() || !isOnline());
}

bool POSTransactionsScreenController::contractingEnabled() const
{
    return m_controller && m_controller->isContractingEnabled();
}

// No customer and a customer without a title both read as an empty string, as the phone and group
// below do with theirs.
QString POSTransactionsScreenController::customerName() const
{
    const POSCustomerPtr customer = m_controller ? m_controller->currentTransaction().customer() : nullptr;
    return customer ? customer->title.value_or(QString()) : QString();
}

QString POSTransactionsScreenController::customerPhone() const
{
    const POSCustomerPtr customer = m_controller ? m_controller->currentTransaction().customer() : nullptr;
    return customer ? customer->phone.value_or(QString()) : QString();
}

QString POSTransactionsScreenController::customerGroup() const
{
    const POSCustomerPtr customer = m_controller ? m_controller->currentTransaction().customer() : nullptr;
    return customer ? customer->customerGroup.title.value_or(QString()) : QString();
}

QString POSTransactionsScreenController::itemsPiecesText() const
{
    if (!m_controller)
        return {};
    // The number before the slash counts distinct lines, and the one after it is the sum of
    // quantities, formatted by numberText.
    const QList<CartLinePtr> &lines = m_controller->posCart().lines();
    return AppLocalizations::text(QStringLiteral("items_pieces")) + QStringLiteral(" : ")
           + QString::number(CartLinesExtensions::carLinesDistinct(lines)) + QStringLiteral(" / ")
           + TemplateValue::numberText(CartLinesExtensions::totalQuantity(lines));
}

QString POSTransactionsScreenController::sendNotice() const
{
    return m_controller ? m_controller->currentTransaction().sendNotice() : QString();
}

// A maximum percentage of 0 or less sets no maximum.
bool POSTransactionsScreenController::errorInDiscount() const
{
    if (!m_controller)
        return false;
    const double cap = m_controller->currentTransaction().maxGrandTotalDiscountPercentage;
    // Strictly greater: with a cap of 10, a discount of 10 passes and 10.5 is an error. With a cap
    // of 0 no discount is one.
    return cap > 0 && m_controller->posCart().discountPercent() > cap;
}

QString POSTransactionsScreenController::contractorTitle() const
{
    return m_controller ? m_controller->currentTransaction().contracting().contractorOrEmpty() : QString();
}

QString POSTransactionsScreenController::contractTitle() const
{
    return m_controller ? m_controller->currentTransaction().contracting().contractOrEmpty() : QString();
}

// One entry for each held sale, customer and label joined by a slash, such as "Walk-in/7". The
// entries keep the order of the session's saved transactions; sorting or filtering them here would
// break the match between row and sale.
QStringList POSTransactionsScreenController::heldTransactions() const
{
    QStringList entries;
    if (!m_session)
        return entries;
    for (const POSCustomerTransactionPtr &sale : m_session->savedTransactions())
        entries << sale->currentCustomerName() + QLatin1Char('/') + sale->label();
    return entries;
}

int POSTransactionsScreenController::unsyncedCount() const
{
    return m_controller ? m_controller->syncController().unsyncedCount() : 0;
}

QString POSTransactionsScreenController::deviceName() const
{
    return m_controller ? m_controller->deviceNameOrEmpty() : QString();
}

// Read from the session and not from the controller, so it has a value as soon as a session is
// set, even before build.
QString POSTransactionsScreenController::currency() const
{
    return m_session ? m_session->profileData().currency.title.value_or(QString()) : QString();
}

QString POSTransactionsScreenController::warehouse() const
{
    return m_session ? m_session->profileData().warehouse : QString();
}

bool POSTransactionsScreenController::discountAllowed() const
{
    return m_session && m_session->profileData().allowGrandTotalDiscount;
}

// Returns and sales each have their own permission in the profile. A type that is neither of them
// is never editable.
bool POSTransactionsScreenController::rateEditable() const
{
    if (!m_session)
        return false;
    if (POSTransactionType::isReturns(m_transactionType))
        return m_session->profileData().allowItemRateEditOnReturnItem;
    return isSales() && m_session->profileData().allowItemRateEditOnSales;
}

// ---- Actions ---------------------------------------------------------------------------------

void POSTransactionsScreenController::startLoad()
{
    // The lambda captures nothing on purpose: its parameter is copied into the coroutine's frame,
    // while a capture would die with the temporary lambda at the end of this statement. The
    // guarded pointer is tested when the task runs.
    run([](QPointer<POSTransactionsController> controller) -> QCoro::Task<> {
        if (controller)
            co_await controller->loadMasterDataFromCache();
    }(m_controller));
}

void POSTransactionsScreenController::validate()
{
    run(m_controller->validate());
}

void POSTransactionsScreenController::startCheckout()
{
    // Repeats the button's condition, so a call that comes another way does nothing for an empty
    // cart, a missing customer or an open line.
    if (checkoutEnabled())
        m_controller->startCheckout();
}

// Leaves checkout and clears both selections. detailsContent then finds no checkout, no line and
// no item, and falls through to the item list.
void POSTransactionsScreenController::editSale()
{
    m_controller->cancelCheckout();
    m_controller->itemController().setSelectedItem(std::nullopt);
    m_controller->cartController().setSelectedLine(nullptr);
}

// Goes through the controller's clearing and reload, while newSaleNow below calls
// startNewTransaction directly.
void POSTransactionsScreenController::newSale()
{
    run(m_controller->clearCurrentTransactionAndReload());
}

void POSTransactionsScreenController::newSaleNow()
{
    run([](QPointer<POSTransactionsController> controller) -> QCoro::Task<> {
        if (controller)
            co_await controller->startNewTransaction();
    }(m_controller));
}

void POSTransactionsScreenController::createSale()
{
    // Both tests are needed: createEnabled covers validation and offline selling, isBusy a load or
    // submission already under way.
    if (createEnabled() && !isBusy())
        run(m_controller->createTransaction());
}

void POSTransactionsScreenController::submitSale()
{
    if (!isBusy())
        run(m_controller->submitAndComplete());
}

void POSTransactionsScreenController::printSale()
{
    if (!isBusy())
        run(m_controller->printReceipt());
}

void POSTransactionsScreenController::reloadData()
{
    // Emptied before the reload starts, so the old search is not still in place when the new data
    // arrives.
    m_controller->searchText.clear();
    run(m_controller->reloadMasterData());
}

// Nothing is done here about the outcome: if the shift closes, the session's shiftClosed signal,
// connected in build, leads to shiftEnded.
void POSTransactionsScreenController::openCloseShift()
{
    run(POSShiftNavigation::closeShiftOfSession());
}

void POSTransactionsScreenController::openDatabaseViewer()
{
    if (databaseViewerAllowed())
        run(DatabaseViewerController::show(m_session->dbController().dbName()));
}

void POSTransactionsScreenController::discountTapped()
{
    m_controller->onDiscountTap();
}

void POSTransactionsScreenController::contractingTapped(qreal windowWidth, qreal windowHeight)
{
    if (contractingEnabled())
        m_dialogs->openContracting(QSizeF(windowWidth, windowHeight));
}

void POSTransactionsScreenController::paymentMethodSelected()
{
    if (m_parts)
        m_parts->paymentMethodSelected();
}

void POSTransactionsScreenController::customerCleared()
{
    if (m_parts)
        m_parts->customerCleared();
}

void POSTransactionsScreenController::explainCustomerRequired()
{
    // The presenter belongs to the controller, so before build there is nothing to show the
    // message with and the call is ignored.
    if (m_controller)
        run(m_controller->presenter()->showErrorDialog(POSTexts::text(QStringLiteral("select_customer_first")), QString()));
}

// Clearing the selection is all it takes: the selectedItemChanged handler from build updates the
// parts and makes the views choose their panel again.
void POSTransactionsScreenController::closeItemDetails()
{
    m_controller->itemController().setSelectedItem(std::nullopt);
}

// Sends a code that reached the screen by another route into m_keys, which also runs the scanner.
// Before build the code is ignored.
void POSTransactionsScreenController::scanCode(const QString &code)
{
    if (m_keys)
        m_keys->scan(code);
}

void POSTransactionsScreenController::promoCodeTapped()
{
    if (extrasEnabled())
        m_controller->onPromoCodeTap();
}

// Empty before build, so a layout can bind to it from the start.
QString POSTransactionsScreenController::shortcutHint(const QString &name) const
{
    return m_controller ? m_controller->shortcutText(name) : QString();
}

// May be called before build; the area is then only remembered, and build passes it to m_keys.
// Setting the same area again is ignored, so it causes no needless signal.
void POSTransactionsScreenController::setKeyArea(QQuickItem *area)
{
    if (area == m_keyArea)
        return;
    m_keyArea = area;
    if (m_keys)
        m_keys->setArea(area);
    emit keyAreaChanged();
}

// The index is a row of heldTransactions, so it is valid only as long as the session's saved
// transactions have not changed since the list was read.
void POSTransactionsScreenController::pickHeldTransaction(int index)
{
    if (m_dialogs)
        m_dialogs->openHeldTransaction(index);
}
