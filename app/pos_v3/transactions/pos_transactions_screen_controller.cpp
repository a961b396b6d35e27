#include "pos_v3/transactions/pos_transactions_screen_controller.h"
#include "pos_v3/transactions/pos_scan_queue.h"

#include <utility>

#include "app_localizations.h"
#include "app_offline_controller.h"
#include "app_router.h"
#include "pos_v3/managers/pos_shift_navigation.h"
#include "configuration/detached_task.h"
#include "configuration/policy_presenter.h"
#include "configuration/service_configuration.h"
#include "controls/app_dialog_service.h"
#include "controls/shortcut_key_filter.h"
#include "controls/device_helper.h"
#include "controls/window_orientation.h"
#include "database/database_viewer_controller.h"
#include "pos_shared/keyboard_wedge_scanner.h"
#include "pos_v3/contracting/pos_contracting_screen_state.h"
#include "pos_v3/components/pos_discount_details_state.h"
#include "pos_v3/components/pos_promo_code_details_state.h"
#include "pos_v3/controllers/pos_events.h"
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

const LoggerWithTag &logger()
{
    static const LoggerWithTag tagged = makeLogger(QStringLiteral("POSTransactionsScreen"));
    return tagged;
}

} // namespace

POSTransactionsScreenController::POSTransactionsScreenController(QObject *parent) : QObject(parent) {}

POSTransactionsScreenController::POSTransactionsScreenController(POSTransactionsController::Services services,
                                                                 POSSessionPtr session, QString transactionType, QObject *parent)
    : QObject(parent), m_session(std::move(session)), m_transactionType(std::move(transactionType))
{
    build(std::move(services));
}

POSTransactionsScreenController::~POSTransactionsScreenController()
{
    // The parts hold the sales controller's children: they go first.
    delete m_lineEditor;
    delete m_amountFields;
    delete m_paymentMethods;
    delete m_credit;
    delete m_customerSelector;
    delete m_cartTable;
    // The sales controller may still drop its selected item as it goes.
    delete std::exchange(m_itemList, nullptr);
    delete m_controller;
}

POSTransactionsController::Services POSTransactionsScreenController::appServices()
{
    const ScreenServices screen = ScreenServices::current();
    POSSessionManager *manager = screen.posSessionManager ? screen.posSessionManager() : nullptr;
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
    if (m_controller)
        return;
    if (!m_session) {
        const ScreenServices screen = ScreenServices::current();
        if (POSSessionManager *manager = screen.posSessionManager ? screen.posSessionManager() : nullptr)
            m_session = manager->session();
    }
    if (!m_session) {
        logger().error(QStringLiteral("The sales screen was opened without a session"));
        return;
    }
    POSTransactionsController::Services services = appServices();
    if (!services.sync || !services.sender) {
        logger().error(QStringLiteral("The sales screen was opened without the sending of queued sales"));
        return;
    }
    build(std::move(services));
    // The desktop's scanner types into the window; its codes go to the item list, not into a field.
    m_scanner = new KeyboardWedgeScanner(this);
    m_scanner->setListening(m_isCurrentPage);
    connect(m_scanner, &KeyboardWedgeScanner::codeRead, this, &POSTransactionsScreenController::scanCode);
    // The first receipt of the day should not wait for the renderer to start.
    HeadlessBrowser::warmUp();
    startLoad();
}

void POSTransactionsScreenController::setCurrentPage(bool current)
{
    if (current == m_isCurrentPage)
        return;
    m_isCurrentPage = current;
    if (m_scanner)
        m_scanner->setListening(current);
    emit currentPageChanged();
}

void POSTransactionsScreenController::setSession(POSSession *session)
{
    if (m_controller || !session)
        return;
    const ScreenServices screen = ScreenServices::current();
    POSSessionManager *manager = screen.posSessionManager ? screen.posSessionManager() : nullptr;
    // The session manager owns the session; a jump hands over the one it holds.
    m_session = manager && manager->session().get() == session ? manager->session() : POSSessionPtr(session, [](POSSession *) {});
}

void POSTransactionsScreenController::setTransactionType(const QString &type)
{
    if (m_controller)
        return;
    m_transactionType = type;
}

void POSTransactionsScreenController::build(POSTransactionsController::Services services)
{
    PolicyPresenter &presenter = *services.presenter;
    m_onlineSource = services.onlineSource;
    m_controller = new POSTransactionsController(std::move(services), logger(), m_session, m_transactionType);
    POSTransactionsController *controller = m_controller;
    m_leaveCheck = new AppBarBackAction([controller = QPointer(controller)]() -> QCoro::Task<std::optional<bool>> {
        if (!controller)
            co_return true;
        co_return co_await controller->canPopScreen();
    }, this);
    // The remaining and the change follow the grand total while the payment block is open.
    connect(this, &POSTransactionsScreenController::saleChanged, this, [this] {
        if (m_amountFields && m_controller)
            m_amountFields->setTotal(m_controller->posCart().grandTotal());
    });
    m_keyboardLeaveCheck = new AppBarBackAction([controller = QPointer(controller)]() -> QCoro::Task<std::optional<bool>> {
        if (!controller)
            co_return true;
        auto asked = controller->canLeaveByKeyboard();
        co_return co_await std::move(asked);
    }, this);
    m_shortcutKeys = new ShortcutKeyFilter(controller->shortcuts(), this);
    m_shortcutKeys->setArea(m_keyArea);
    // Nothing more is recorded into a closed shift: the screen goes, whoever closed it.
    connect(m_session.get(), &POSSession::shiftClosed, this, &POSTransactionsScreenController::shiftEnded);
    if (m_session->isShiftClosed())
        QMetaObject::invokeMethod(this, &POSTransactionsScreenController::shiftEnded, Qt::QueuedConnection);
    m_featuresButtons = new POSFeaturesButtonsController(controller->appModel(), m_onlineSource,
                                                         POSFeaturesButtonsController::appNavigator(), this);
    m_featuresButtons->setScreen(m_leaveCheck, m_session.get(), routeName());
    m_itemList = new POSItemListController(controller->itemController(), m_session, presenter,
                                           POSItemListController::ItemListMode::fullViewMode, m_transactionType,
                                           [controller = QPointer(controller)](SearchItemResult result) -> QCoro::Task<bool> {
                                               if (!controller)
                                                   co_return false;
                                               const int before = controller->posCart().lines().size();
                                               co_await controller->addOrReplaceItem(std::move(result));
                                               co_return controller && controller->posCart().lines().size() >= before;
                                           });
    AppDialogService *dialogs = AppDialogService::current();
    m_scans = new POSScanQueue(dialogs ? dialogs->surfaces() : nullptr, [this](QString code) { return addScanned(std::move(code)); },
                               [presenter = &presenter](const QString &code) {
                                   presenter->showToast(POSTexts::text(QStringLiteral("scan_waits_for_dialog"), {code}));
                               },
                               this);
    m_scans->onFailure([presenter = &presenter](const QString &code) {
        presenter->showToast(POSTexts::text(QStringLiteral("scan_not_added"), {code}));
    });
    // A code read while a line still awaits its batch or serial waits for it, as one read while
    // the line's sheet is open does; in landscape the line's editor is no sheet.
    m_scans->holdWhile([controller = QPointer(controller)] {
        const CartLinePtr line = controller ? controller->cartController().selectedLine() : nullptr;
        return line && line->isUnconfirmed;
    });
    connect(&controller->cartController(), &POSCartController::selectedLineChanged, m_scans, &POSScanQueue::release);
    m_itemList->setOnPageLoaded([controller = QPointer(controller)](const QList<SearchItemResult> &page, int offset) {
        if (controller)
            controller->autoAddItemToCart(page, offset);
    });
    m_itemList->followOnline(m_onlineSource);
    m_itemList->setCartController(&controller->cartController());
    m_itemList->setShowScanButton(false);
    connect(m_itemList, &POSItemListController::detailsRequested, m_itemList, &POSItemListController::detailsFor);
    // The switch on the list is the sale's auto-add flag; nothing else sets it.
    m_itemList->setAutoAdd(controller->autoAddEnabled);
    connect(m_itemList, &POSItemListController::autoAddChanged, controller,
            [controller, list = m_itemList] { controller->autoAddEnabled = list->autoAdd(); });
    connect(controller, &POSTransactionsController::itemListRefreshRequested, m_itemList, &POSItemListController::clearSearch);
    connect(controller, &POSTransactionsController::itemListFocusRequested, this, &POSTransactionsScreenController::itemFocusRequested);
    connect(controller, &POSTransactionsController::cartTableFocusRequested, this, &POSTransactionsScreenController::cartFocusRequested);
    connect(controller, &POSTransactionsController::amountFocusRequested, this, &POSTransactionsScreenController::amountFocusRequested);
    connect(controller, &POSTransactionsController::discountEditorRequested, this, [this] { run(showDiscountEditor()); });
    connect(controller, &POSTransactionsController::promoCodeDialogRequested, this, [this] { run(showPromoCodeDialog()); });
    connect(controller, &POSTransactionsController::extrasEnabledChanged, this, &POSTransactionsScreenController::extrasChanged);
    connect(controller, &POSTransactionsController::isValidatedChanged, this, &POSTransactionsScreenController::saleChanged);
    connect(controller, &POSTransactionsController::isSubmittingChanged, this, &POSTransactionsScreenController::stateFlagsChanged);
    connect(controller, &POSTransactionsController::deviceNameChanged, this, &POSTransactionsScreenController::profileChanged);
    connect(&controller->syncController(), &POSSyncTransactionController::unsyncedCountChanged, this,
            &POSTransactionsScreenController::unsyncedCountChanged);
    connect(&controller->cartController(), &POSCartController::selectedLineChanged, this, [this] {
        remakeLineEditor();
        emit detailsContentChanged();
        emit saleChanged();
    });
    connect(&controller->itemController(), &POSItemController::selectedItemChanged, this, [this] {
        followSelectedItem();
        emit detailsContentChanged();
        emit saleChanged();
    });
    if (m_onlineSource)
        connect(m_onlineSource, SIGNAL(isOnlineChanged()), this, SIGNAL(saleChanged()));
    connect(m_session.get(), &POSSession::currentTransactionChanged, this, &POSTransactionsScreenController::watchSale);
    connect(m_session.get(), &POSSession::profileDataChanged, this, &POSTransactionsScreenController::profileChanged);
    watchSale();
    emit readyChanged();
}

void POSTransactionsScreenController::run(QCoro::Task<> task)
{
    startDetached(std::move(task), logger());
}

std::shared_ptr<POSMasterDataLoadedState> POSTransactionsScreenController::loadedState() const
{
    return m_controller ? m_controller->currentTransaction().stateAs<POSMasterDataLoadedState>() : nullptr;
}

// ---- Following the sale ----------------------------------------------------------------------

void POSTransactionsScreenController::watchSale()
{
    POSCustomerTransaction &sale = m_controller->currentTransaction();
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
    remakeSaleModels();
    watchState();
    emit saleChanged();
    emit detailsContentChanged();
    emit sendNoticeChanged();
}

void POSTransactionsScreenController::watchState()
{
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
    // The list shows its first page once the profile it searches with is loaded.
    if (!m_itemsListed && isLoaded()) {
        m_itemsListed = true;
        m_itemList->paging()->refresh();
    }
    // Each state builds its payment parts anew: the amounts start from the grand total of that moment.
    remakePaymentModels();
    emit stateChanged();
    emit stateFlagsChanged();
    emit contractingChanged();
    emit saleChanged();
}

void POSTransactionsScreenController::remakeSaleModels()
{
    POSCustomerTransaction &sale = m_controller->currentTransaction();
    PolicyPresenter &presenter = *m_controller->presenter();
    const bool forceOnline = m_session->profileData().forceOnlineMode;
    const auto online = [source = m_onlineSource] { return source && source->property("isOnline").toBool(); };
    if (m_cartTable)
        m_cartTable->deleteLater();
    m_cartTable = new CartTableModel(sale.cart(), &m_controller->cartController(), presenter, online, forceOnline, isSales(), this);
    connect(m_cartTable, &CartTableModel::lineTapped, this, [this](CartLine *line) {
        for (const CartLinePtr &candidate : m_controller->posCart().lines()) {
            if (candidate.get() == line)
                m_controller->cartController().setSelectedLine(candidate);
        }
    });
    if (!m_pricingTable)
        m_pricingTable = new POSPricingTable(this);
    m_pricingTable->setCart(sale.cart());
    m_pricingTable->setCurrency(currency());
    m_pricingTable->setExpandable(true);
    if (m_customerSelector)
        m_customerSelector->deleteLater();
    POSCustomerController *customers = &m_controller->customerController();
    m_customerSelector = new POSCustomerSelectorState(
        POSCustomerSelectorState::Options{
            .loadCustomerPage = [customers = QPointer(customers)](int offset, QString text, CustomerFilters filters)
                -> QCoro::Task<QList<POSCustomerPtr>> {
                if (!customers)
                    co_return {};
                co_return co_await customers->loadCustomerPage(offset, std::move(text), std::move(filters));
            },
            .sale = &sale,
            .isOnline = online,
            .requiresOnline = forceOnline,
            .isChangeable = true,
            .isLandscape = [] { return WindowOrientation::isLandscape(); },
            .customerController = customers,
            .isSales = isSales(),
        },
        presenter, this);
    connect(m_customerSelector, &POSCustomerSelectorState::selected, this, [this] {
        ServiceConfiguration::eventBus().fire(ValidateTransaction{});
        run([](QPointer<POSTransactionsScreenController> self) -> QCoro::Task<> {
            if (self)
                co_await self->m_controller->customerController().setCustomerBalance();
        }(this));
    });
    connect(m_customerSelector, &POSCustomerSelectorState::cleared, this, &POSTransactionsScreenController::customerCleared);
    emit saleModelsChanged();
}

void POSTransactionsScreenController::remakePaymentModels()
{
    for (QObject *old : std::initializer_list<QObject *>{m_credit, m_paymentMethods, m_amountFields}) {
        if (old)
            old->deleteLater();
    }
    m_credit = nullptr;
    m_paymentMethods = nullptr;
    m_amountFields = nullptr;
    if (const auto loaded = loadedState()) {
        POSLoadedStateValues *values = &loaded->values();
        m_credit = new POSCustomerCreditModel(values, this);
        m_paymentMethods = new POSPaymentMethodsModel(loaded->paymentLines(), values, currency(), this);
        connect(m_paymentMethods, &POSPaymentMethodsModel::selected, this, &POSTransactionsScreenController::paymentMethodSelected);
        m_amountFields = new POSAmountFieldsController(loaded->paymentLines(), values, m_controller->posCart().grandTotal(), this);
    }
    emit paymentModelsChanged();
}

void POSTransactionsScreenController::remakeLineEditor()
{
    // The editor may be closing itself: it goes once it has returned.
    if (m_lineEditor)
        m_lineEditor->deleteLater();
    m_lineEditor = nullptr;
    const CartLinePtr line = m_controller->cartController().selectedLine();
    const auto loaded = loadedState();
    if (line && loaded) {
        POSCartController *cart = &m_controller->cartController();
        const auto online = [source = m_onlineSource] { return source && source->property("isOnline").toBool(); };
        CartLineDetailsController::Setup setup{
            .session = m_session,
            .appModel = *m_controller->appModel(),
            .presenter = *m_controller->presenter(),
            .cartController = cart,
            .saveCallback = [cart = QPointer(cart)](CartLinePtr edited, std::optional<double>) -> QCoro::Task<> {
                if (cart)
                    co_await cart->checkQuantity(std::move(edited));
            },
            // Only the portrait sheet checks the connection before it saves.
            .forceOnline = WindowOrientation::isPortrait() && loaded->profileData().forceOnlineMode,
            .isOnline = online,
            .totalItemQtyWithoutTableItem = CartLinesExtensions::totalItemQtyWithoutLine(m_controller->posCart().lines(), *line),
            .transactionType = m_transactionType,
            .getUOMs = [items = QPointer(&m_controller->itemController())](QString itemCode)
                -> QCoro::Task<std::vector<POSItemUnitOfMeasurementEntity>> {
                if (!items)
                    co_return {};
                co_return co_await items->getItemUOMs(std::move(itemCode));
            },
        };
        m_lineEditor = new CartLineDetailsController(std::move(setup), line, this);
    }
    emit lineEditorChanged();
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

bool POSTransactionsScreenController::databaseViewerAllowed()
{
    return !ServiceConfiguration::isPROD();
}

POSTransactionsScreenController::StateKind POSTransactionsScreenController::stateKind() const
{
    if (!m_controller)
        return StateKind::InitialState;
    const POSCustomerTransaction &sale = m_controller->currentTransaction();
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

bool POSTransactionsScreenController::isPaymentLocked() const
{
    const StateKind kind = stateKind();
    return kind == StateKind::CreatedState || kind == StateKind::SubmittedState;
}

bool POSTransactionsScreenController::isLoading() const
{
    const auto state = m_controller ? m_controller->currentTransaction().stateAs<POSTransactionsInitialState>() : nullptr;
    return state && state->isLoading();
}

bool POSTransactionsScreenController::isValidating() const
{
    const auto state = m_controller ? m_controller->currentTransaction().stateAs<POSTransactionsInitialState>() : nullptr;
    return state && state->isValidating();
}

bool POSTransactionsScreenController::isBusy() const
{
    return isLoading() || (m_controller && m_controller->isSubmitting());
}

QString POSTransactionsScreenController::errorText() const
{
    const auto state = m_controller ? m_controller->currentTransaction().stateAs<POSTransactionsInitialState>() : nullptr;
    return state ? state->errorTextOrEmpty() : QString();
}

int POSTransactionsScreenController::printCount() const
{
    const auto submitted = m_controller ? m_controller->currentTransaction().stateAs<POSTransactionSubmittedState>() : nullptr;
    return submitted ? submitted->printCount() : 0;
}

QString POSTransactionsScreenController::printLabel() const
{
    return AppLocalizations::text(printCount() <= 0 ? QStringLiteral("print") : QStringLiteral("reprint"));
}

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
    return m_itemList && m_controller->itemController().selectedItem() ? m_itemList->details() : nullptr;
}

// A selection made elsewhere (an alternative shown, another list) gets its own details.
void POSTransactionsScreenController::followSelectedItem()
{
    const auto &selected = m_controller->itemController().selectedItem();
    if (!selected || !m_itemList)
        return;
    const ItemDetailsController *shown = m_itemList->details();
    if (!shown || shown->item().id != selected->item.id)
        m_itemList->detailsOf(*selected);
}

double POSTransactionsScreenController::maxReturnLineQty() const
{
    if (!m_lineEditor || isSales())
        return 0;
    // A line added by search has no maximum of its own, so nothing limits its return.
    return m_lineEditor->line()->maxReturnQuantity.value_or(std::numeric_limits<double>::infinity());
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

bool POSTransactionsScreenController::validateEnabled() const
{
    return m_controller && !m_controller->isValidated() && hasLines();
}

bool POSTransactionsScreenController::checkoutEnabled() const
{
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
    if (checkoutEnabled())
        m_controller->startCheckout();
}

void POSTransactionsScreenController::editSale()
{
    m_controller->cancelCheckout();
    m_controller->itemController().setSelectedItem(std::nullopt);
    m_controller->cartController().setSelectedLine(nullptr);
}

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
    m_controller->searchText.clear();
    run(m_controller->reloadMasterData());
}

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
    AppDialogService *dialogs = AppDialogService::current();
    const auto loaded = loadedState();
    if (!contractingEnabled() || !dialogs || !loaded)
        return;
    run(POSContractingScreenState::show(*dialogs, *m_controller->appModel(), m_controller->policy(), m_session->currentTransaction(),
                                        loaded, m_controller->customerController().countries(), QSizeF(windowWidth, windowHeight)));
}

void POSTransactionsScreenController::paymentMethodSelected()
{
    const auto loaded = loadedState();
    if (!loaded)
        return;
    const QList<LocalizedObject> &lines = loaded->paymentLines()->lines();
    const int index = loaded->values().selectedPaymentMethod();
    if (index >= 0 && index < lines.size() && lines[index].id == QStringLiteral("Cash"))
        emit cashChosen();
}

void POSTransactionsScreenController::customerCleared()
{
    if (const auto loaded = loadedState())
        loaded->values().setCustomerBalance(POSCustomerBalance{0, 0, 0});
}

void POSTransactionsScreenController::explainCustomerRequired()
{
    if (m_controller)
        run(m_controller->presenter()->showErrorDialog(POSTexts::text(QStringLiteral("select_customer_first")), QString()));
}

void POSTransactionsScreenController::closeItemDetails()
{
    m_controller->itemController().setSelectedItem(std::nullopt);
}

void POSTransactionsScreenController::scanCode(const QString &code)
{
    if (m_scans)
        m_scans->push(code);
}

QCoro::Task<> POSTransactionsScreenController::addScanned(QString code)
{
    return [](QPointer<POSItemListController> list, QString scanned) -> QCoro::Task<> {
        if (list)
            co_await list->scan(std::move(scanned));
    }(m_itemList, std::move(code));
}

void POSTransactionsScreenController::promoCodeTapped()
{
    if (extrasEnabled())
        m_controller->onPromoCodeTap();
}

// The same frame in either orientation.
QCoro::Task<> POSTransactionsScreenController::showPromoCodeDialog()
{
    AppDialogService *dialogs = AppDialogService::current();
    if (!dialogs)
        co_return;
    const QPointer<POSPromoCodeDetailsState> state = new POSPromoCodeDetailsState(m_controller->currentTransaction(), *m_controller->presenter());
    const QVariantMap properties{{QStringLiteral("state"), QVariant::fromValue(state.data())}};
    auto dialog = dialogs->showLandscapePopup(QUrl(QStringLiteral("qrc:/Vendora/pos_v3/components/POSPromoCodeDetailsWidget.qml")), properties);
    co_await std::move(dialog);
    if (state)
        state->deleteLater();
}

QCoro::Task<> POSTransactionsScreenController::showDiscountEditor()
{
    AppDialogService *dialogs = AppDialogService::current();
    if (!dialogs)
        co_return;
    const POSProfileData &profile = m_session->profileData();
    POSDiscountDetailsState::Limits limits{
        .total = m_controller->posCart().total(),
        .currency = currency(),
        .allowSupervisorBypass = profile.allowSupervisorToBypassInvoiceGrandTotalDiscount,
        .maxDiscount = m_controller->getMaxDiscount(),
    };
    const QPointer<POSDiscountDetailsState> state = new POSDiscountDetailsState(m_controller->currentTransaction(), limits,
                                                                                *m_controller->appModel(), *m_controller->presenter(), this);
    const QUrl view(QStringLiteral("qrc:/Vendora/pos_v3/components/POSDiscountDetailsWidget.qml"));
    const QVariantMap properties{{QStringLiteral("state"), QVariant::fromValue(state.data())}};
    auto dialog = WindowOrientation::isLandscape() ? dialogs->showLandscapePopup(view, properties)
                                                   : dialogs->showBottomSheet(view, properties, std::nullopt);
    co_await std::move(dialog);
    if (state)
        state->deleteLater();
}

QString POSTransactionsScreenController::shortcutHint(const QString &name) const
{
    return m_controller ? m_controller->shortcutText(name) : QString();
}

void POSTransactionsScreenController::setKeyArea(QQuickItem *area)
{
    if (area == m_keyArea)
        return;
    m_keyArea = area;
    if (m_shortcutKeys)
        m_shortcutKeys->setArea(area);
    emit keyAreaChanged();
}

void POSTransactionsScreenController::pickHeldTransaction(int index)
{
    const QList<POSCustomerTransactionPtr> &held = m_session->savedTransactions();
    AppDialogService *dialogs = AppDialogService::current();
    if (index < 0 || index >= held.size() || !dialogs)
        return;
    const QVariantMap properties{{QStringLiteral("controller"), QVariant::fromValue(m_controller)},
                                 {QStringLiteral("transactionId"), held[index]->label()}};
    run([](AppDialogService *service, QVariantMap given) -> QCoro::Task<> {
        co_await service->showDialog(QUrl(QStringLiteral("qrc:/Vendora/pos_v3/components/POSHoldTransactionOrContinue.qml")), given);
    }(dialogs, properties));
}
