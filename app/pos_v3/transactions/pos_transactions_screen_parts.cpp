/*
 * Builds the models behind the sales screen and replaces them at four different paces. The item
 * list is made once, the cart table and customer selector with each sale, the payment models with
 * each state, and the line editor with each call to remake it. A replaced model goes through
 * deleteLater, because the call may come from one of its own signals, and a change signal follows
 * once the new pointers are in place. Payment models and the line editor exist only while the sale
 * is in its loaded state.
 */
#include "pos_v3/transactions/pos_transactions_screen_parts.h"

#include "configuration/detached_task.h"
#include "configuration/service_configuration.h"
#include "controls/window_orientation.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/models/cart_lines_extensions.h"
#include "pos_v3/models/pos_transaction_type.h"

#include <utility>

POSTransactionsScreenParts::POSTransactionsScreenParts(POSTransactionsController &controller, POSSessionPtr session,
                                                       QPointer<QObject> onlineSource, QString transactionType, LoggerWithTag logger,
                                                       QObject *parent)
    : QObject(parent), m_controller(controller), m_session(std::move(session)), m_onlineSource(std::move(onlineSource)),
      m_transactionType(std::move(transactionType)), m_logger(std::move(logger))
{
    makeItemList();
}

// Waiting for QObject to delete its children would be too late, as that happens after this class's
// own members are destroyed. The pricing table is not in this list and is left to that later step.
POSTransactionsScreenParts::~POSTransactionsScreenParts()
{
    // The parts hold the sales controller's children: they go first.
    delete m_lineEditor;
    delete m_amountFields;
    delete m_paymentMethods;
    delete m_credit;
    delete m_customerSelector;
    delete m_cartTable;
    // The member is null before the list's destructor runs, so itemDetails and followSelectedItem
    // find no list if they are called during it.
    delete std::exchange(m_itemList, nullptr);
}

bool POSTransactionsScreenParts::isSales() const
{
    return POSTransactionType::isSales(m_transactionType);
}

// A profile without a currency title gives an empty string.
QString POSTransactionsScreenParts::currency() const
{
    return m_session->profileData().currency.title.value_or(QString());
}

// The lambda holds a copy of the QPointer and not this object. It answers false once the source is
// gone, and also when the source has no such property, since an invalid QVariant converts to
// false.
std::function<bool()> POSTransactionsScreenParts::onlineCheck() const
{
    return [source = m_onlineSource] { return source && source->property("isOnline").toBool(); };
}

void POSTransactionsScreenParts::makeItemList()
{
    POSTransactionsController *controller = &m_controller;
    m_itemList = new POSItemListController(controller->itemController(), m_session, *controller->presenter(),
                                           POSItemListController::ItemListMode::fullViewMode, m_transactionType,
                                           [controller = QPointer(controller)](SearchItemResult result) -> QCoro::Task<bool> {
                                               if (!controller)
                                                   co_return false;
                                               // The list is told whether the add succeeded by
                                               // comparing line counts. With 3 lines before, 3 or 4
                                               // afterwards answer true and 2 answers false, so a
                                               // change that leaves the count as it was also counts
                                               // as success.
                                               const int before = controller->posCart().lines().size();
                                               co_await controller->addOrReplaceItem(std::move(result));
                                               co_return controller && controller->posCart().lines().size() >= before;
                                           });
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
    // Connected only after the starting value is set, so that first setting is not written back to
    // the controller. The raw list pointer is the sender itself, so the lambda runs only while the
    // list exists.
    connect(m_itemList, &POSItemListController::autoAddChanged, controller,
            [controller, list = m_itemList] { controller->autoAddEnabled = list->autoAdd(); });
    connect(controller, &POSTransactionsController::itemListRefreshRequested, m_itemList, &POSItemListController::clearSearch);
}

// The selection is asked first: without one the answer is null, even if the list still holds
// details.
ItemDetailsController *POSTransactionsScreenParts::itemDetails() const
{
    return m_itemList && m_controller.itemController().selectedItem() ? m_itemList->details() : nullptr;
}

// A selection made elsewhere (an alternative shown, another list) gets its own details.
void POSTransactionsScreenParts::followSelectedItem()
{
    const auto &selected = m_controller.itemController().selectedItem();
    if (!selected || !m_itemList)
        return;
    const ItemDetailsController *shown = m_itemList->details();
    // Comparing ids keeps details that already show the selected item from being built a second
    // time.
    if (!shown || shown->item().id != selected->item.id)
        m_itemList->detailsOf(*selected);
}

// The models are bound to the transaction that is current at this moment, partly by plain address,
// so this must run again whenever the controller moves to another sale.
void POSTransactionsScreenParts::remakeSaleModels()
{
    POSCustomerTransaction &sale = m_controller.currentTransaction();
    PolicyPresenter &presenter = *m_controller.presenter();
    const bool forceOnline = m_session->profileData().forceOnlineMode;
    if (m_cartTable)
        m_cartTable->deleteLater();
    m_cartTable = new CartTableModel(sale.cart(), &m_controller.cartController(), presenter, onlineCheck(), forceOnline, isSales(), this);
    // The table reports a plain pointer while the selection needs the shared one, so the cart is
    // searched for its owner. A line that has left the cart matches nothing and the selection
    // stays as it is.
    connect(m_cartTable, &CartTableModel::lineTapped, this, [this](CartLine *line) {
        for (const CartLinePtr &candidate : m_controller.posCart().lines()) {
            if (candidate.get() == line)
                m_controller.cartController().setSelectedLine(candidate);
        }
    });
    // Unlike its two neighbours, the pricing table is kept across sales and only given the new
    // cart.
    if (!m_pricingTable)
        m_pricingTable = new POSPricingTable(this);
    m_pricingTable->setCart(sale.cart());
    m_pricingTable->setCurrency(currency());
    m_pricingTable->setExpandable(true);
    if (m_customerSelector)
        m_customerSelector->deleteLater();
    POSCustomerController *customers = &m_controller.customerController();
    m_customerSelector = new POSCustomerSelectorState(
        POSCustomerSelectorState::Options{
            .loadCustomerPage = [customers = QPointer(customers)](int offset, QString text, CustomerFilters filters)
                -> QCoro::Task<QList<POSCustomerPtr>> {
                // An empty page is the answer once the customer controller is gone.
                if (!customers)
                    co_return {};
                co_return co_await customers->loadCustomerPage(offset, std::move(text), std::move(filters));
            },
            .sale = &sale,
            .isOnline = onlineCheck(),
            .requiresOnline = forceOnline,
            .isChangeable = true,
            .isLandscape = [] { return WindowOrientation::isLandscape(); },
            .customerController = customers,
            .isSales = isSales(),
        },
        presenter, this);
    // Validation is fired before the balance is asked for, and does not wait for it. The coroutine
    // runs on its own and holds these parts only through a QPointer parameter, so it does nothing
    // if they are already gone when it starts.
    connect(m_customerSelector, &POSCustomerSelectorState::selected, this, [this] {
        ServiceConfiguration::eventBus().fire(ValidateTransaction{});
        startDetached([](QPointer<POSTransactionsScreenParts> self) -> QCoro::Task<> {
            if (self)
                co_await self->m_controller.customerController().setCustomerBalance();
        }(this), m_logger);
    });
    connect(m_customerSelector, &POSCustomerSelectorState::cleared, this, &POSTransactionsScreenParts::customerCleared);
    emit saleModelsChanged();
}

// Must be called for each new state. Only the first call with loaded true refreshes the list;
// later ones leave its page alone and renew just the payment models.
void POSTransactionsScreenParts::followState(bool loaded)
{
    // The list shows its first page once the profile it searches with is loaded.
    if (!m_itemsListed && loaded) {
        m_itemsListed = true;
        m_itemList->paging()->refresh();
    }
    // Each state builds its payment parts anew: the amounts start from the grand total of that moment.
    remakePaymentModels();
}

void POSTransactionsScreenParts::remakePaymentModels()
{
    // The three models have different types, so the list names their common base for one loop to
    // retire them all.
    for (QObject *old : std::initializer_list<QObject *>{m_credit, m_paymentMethods, m_amountFields}) {
        if (old)
            old->deleteLater();
    }
    m_credit = nullptr;
    m_paymentMethods = nullptr;
    m_amountFields = nullptr;
    // Without a loaded state the three pointers stay null, and the signal below still goes out so
    // that listeners let go of the old models.
    if (const auto loaded = loadedState()) {
        // The models are handed a plain pointer into this state, while the shared pointer here
        // ends with the block. They belong to this state alone and must not be carried over to the
        // next one.
        POSLoadedStateValues *values = &loaded->values();
        m_credit = new POSCustomerCreditModel(values, this);
        m_paymentMethods = new POSPaymentMethodsModel(loaded->paymentLines(), values, currency(), this);
        connect(m_paymentMethods, &POSPaymentMethodsModel::selected, this, &POSTransactionsScreenParts::paymentMethodSelected);
        m_amountFields = new POSAmountFieldsController(loaded->paymentLines(), values, m_controller.posCart().grandTotal(), this);
    }
    emit paymentModelsChanged();
}

// Needs both a selected line and a loaded state. If either is missing the editor stays null, and
// the signal still announces that the previous one is gone.
void POSTransactionsScreenParts::remakeLineEditor()
{
    // The editor may be closing itself: it goes once it has returned.
    if (m_lineEditor)
        m_lineEditor->deleteLater();
    m_lineEditor = nullptr;
    const CartLinePtr line = m_controller.cartController().selectedLine();
    const auto loaded = loadedState();
    if (line && loaded) {
        POSCartController *cart = &m_controller.cartController();
        // The setup is filled from the present moment: orientation, profile and the quantity of
        // the other lines are read now, so turning the window later does not alter an editor
        // already made. The callbacks hold their controllers through QPointer and do nothing, or
        // return an empty list, once those are gone.
        CartLineDetailsController::Setup setup{
            .session = m_session,
            .appModel = *m_controller.appModel(),
            .presenter = *m_controller.presenter(),
            .cartController = cart,
            .saveCallback = [cart = QPointer(cart)](CartLinePtr edited, std::optional<double>) -> QCoro::Task<> {
                if (cart)
                    co_await cart->checkQuantity(std::move(edited));
            },
            // Only the portrait sheet checks the connection before it saves.
            .forceOnline = WindowOrientation::isPortrait() && loaded->profileData().forceOnlineMode,
            .isOnline = onlineCheck(),
            .totalItemQtyWithoutTableItem = CartLinesExtensions::totalItemQtyWithoutLine(m_controller.posCart().lines(), *line),
            .transactionType = m_transactionType,
            .getUOMs = [items = QPointer(&m_controller.itemController())](QString itemCode)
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

void POSTransactionsScreenParts::paymentMethodSelected()
{
    const auto loaded = loadedState();
    if (!loaded)
        return;
    const QList<LocalizedObject> &lines = loaded->paymentLines()->lines();
    const int index = loaded->values().selectedPaymentMethod();
    // The index is checked against the list before use: with 2 lines, 0 and 1 pass while -1 and 2
    // are ignored. The id is compared and not a displayed title, so the test does not depend on
    // the language.
    if (index >= 0 && index < lines.size() && lines[index].id == QStringLiteral("Cash"))
        emit cashChosen();
}

// Zeroes the balance so that the removed customer's figures do not stay in the sale's values.
// Outside the loaded state there are no such values to reset.
void POSTransactionsScreenParts::customerCleared()
{
    if (const auto loaded = loadedState())
        loaded->values().setCustomerBalance(POSCustomerBalance{0, 0, 0});
}

// Null when the sale is in any other state, so callers must test it. The shared pointer keeps the
// state alive while a caller works on it, even if the sale moves on.
std::shared_ptr<POSMasterDataLoadedState> POSTransactionsScreenParts::loadedState() const
{
    return m_controller.currentTransaction().stateAs<POSMasterDataLoadedState>();
}
