#include "pos_v3/transactions/pos_portrait_widget_state.h"

#include "app_offline_controller.h"
#include "configuration/policy_presenter.h"
#include "controls/app_dialog_service.h"
#include "database/database_viewer_controller.h"
#include "pos_v3/components/cart/cart_line_details_controller.h"
#include "pos_v3/components/pos_discount_details_state.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/controllers/pos_transactions_controller.h"
#include "pos_v3/models/cart_lines_extensions.h"
#include "screen_services.h"

#include <QTimer>

namespace {

const QString cashMethod = QStringLiteral("Cash");

POSPortraitWidgetState::Setup runSetup()
{
    const ScreenServices services = ScreenServices::current();
    return {services.appModel, services.presenter, AppDialogService::current(), &AppOfflineController::instance(),
            [](const QString &fileName) { DatabaseViewerController::show(fileName); }};
}

bool isOnlineOf(const QPointer<QObject> &source)
{
    return source && source->property("isOnline").toBool();
}

// A free coroutine: the line editor keeps its save action only while it is open.
QCoro::Task<> checkLine(QPointer<POSCartController> cart, CartLinePtr line, std::optional<double> previousQuantity)
{
    if (cart)
        co_await cart->checkQuantity(std::move(line), previousQuantity);
}

QCoro::Task<std::vector<POSItemUnitOfMeasurementEntity>> unitsOf(QPointer<POSItemController> items, QString itemCode)
{
    if (!items)
        co_return {};
    co_return co_await items->getItemUOMs(std::move(itemCode));
}

} // namespace

POSPortraitWidgetState::POSPortraitWidgetState(QObject *parent) : POSPortraitWidgetState(runSetup(), parent)
{
}

POSPortraitWidgetState::POSPortraitWidgetState(Setup setup, QObject *parent) : QObject(parent), m_setup(std::move(setup))
{
    if (m_setup.onlineSource)
        connect(m_setup.onlineSource, SIGNAL(isOnlineChanged()), this, SIGNAL(changed()));
}

POSPortraitWidgetState::~POSPortraitWidgetState() = default;

void POSPortraitWidgetState::setController(POSTransactionsController *controller)
{
    if (m_controller == controller)
        return;
    if (m_controller)
        m_controller->disconnect(this);
    delete m_parts;
    delete m_itemList;
    delete m_backAction;
    m_parts = nullptr;
    m_itemList = nullptr;
    m_backAction = nullptr;
    m_itemsListed = false;
    m_controller = controller;
    if (m_controller)
        watchController();
    emit controllerChanged();
    emit changed();
}

void POSPortraitWidgetState::watchController()
{
    const auto online = [source = QPointer<QObject>(m_setup.onlineSource)] { return isOnlineOf(source); };
    m_parts = new POSSaleParts(*m_controller, {*m_setup.presenter, online, false}, this);
    connect(m_parts, &POSSaleParts::lineTapped, this, [this] { run(openSelectedLine(true)); });
    connect(m_parts, &POSSaleParts::paymentMethodChosen, this, &POSPortraitWidgetState::onPaymentMethodChosen);
    m_itemList = new POSItemListController(m_controller->itemController(), m_controller->session(), *m_setup.presenter,
                                           POSItemListController::ItemListMode::limitedMode, m_controller->transactionType(),
                                           [this](SearchItemResult result) { return addChosenItem(std::move(result)); }, this);
    connect(m_controller, &POSTransactionsController::itemListRefreshRequested, m_itemList, &POSItemListController::clearSearch);
    m_backAction = new AppBarBackAction(
        [controller = m_controller]() -> QCoro::Task<std::optional<bool>> {
            if (!controller)
                co_return true;
            co_return co_await controller->canPopScreen();
        },
        this);
    connect(m_controller, &POSTransactionsController::isValidatedChanged, this, &POSPortraitWidgetState::changed);
    connect(m_controller, &POSTransactionsController::needsReviewChanged, this, &POSPortraitWidgetState::changed);
    connect(m_controller, &POSTransactionsController::deviceNameChanged, this, &POSPortraitWidgetState::changed);
    connect(m_controller, &POSTransactionsController::discountEditorRequested, this, &POSPortraitWidgetState::addDiscount);
    connect(&m_controller->syncController(), &POSSyncTransactionController::unsyncedCountChanged, this,
            &POSPortraitWidgetState::changed);
    connect(m_controller->session().get(), &POSSession::currentTransactionChanged, this, &POSPortraitWidgetState::watchSale);
    watchSale();
}

void POSPortraitWidgetState::watchSale()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_saleConnections))
        disconnect(connection);
    POSCustomerTransaction &sale = m_controller->currentTransaction();
    m_saleConnections = {
        connect(&sale, &POSCustomerTransaction::stateChanged, this, &POSPortraitWidgetState::watchState),
        connect(&sale, &POSCustomerTransaction::customerChanged, this, &POSPortraitWidgetState::changed),
        connect(sale.cart(), &POSCart::changed, this, &POSPortraitWidgetState::changed),
    };
    watchState();
}

void POSPortraitWidgetState::watchState()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_stateConnections))
        disconnect(connection);
    m_stateConnections.clear();
    const auto initial = m_controller->currentTransaction().stateAs<POSTransactionsInitialState>();
    if (initial) {
        m_stateConnections << connect(initial.get(), &POSTransactionsInitialState::isLoadingChanged, this, &POSPortraitWidgetState::changed)
                           << connect(initial.get(), &POSTransactionsInitialState::isValidatingChanged, this, &POSPortraitWidgetState::changed)
                           << connect(initial.get(), &POSTransactionsInitialState::errorTextChanged, this, &POSPortraitWidgetState::changed);
    }
    // The item list shows its first page once the profile it searches with is loaded.
    if (!m_itemsListed && loaded()) {
        m_itemsListed = true;
        m_itemList->paging()->refresh();
    }
    if (const auto submitted = m_controller->currentTransaction().stateAs<POSTransactionSubmittedState>())
        m_stateConnections << connect(submitted.get(), &POSTransactionSubmittedState::printCountChanged, this, &POSPortraitWidgetState::changed);
    emit changed();
}

// ---- Values ----------------------------------------------------------------------------------

std::shared_ptr<POSMasterDataLoadedState> POSPortraitWidgetState::loaded() const
{
    return m_controller ? m_controller->currentTransaction().stateAs<POSMasterDataLoadedState>() : nullptr;
}

bool POSPortraitWidgetState::isSales() const
{
    return m_controller && m_controller->isSales();
}

bool POSPortraitWidgetState::isOnline() const
{
    return isOnlineOf(m_setup.onlineSource);
}

QString POSPortraitWidgetState::statusMessage() const
{
    return m_controller ? m_controller->deviceNameOrEmpty() : QString();
}

int POSPortraitWidgetState::unsyncedCount() const
{
    return m_controller ? m_controller->syncController().unsyncedCount() : 0;
}

POSPortraitWidgetState::Body POSPortraitWidgetState::body() const
{
    if (loaded())
        return Body::Loaded;
    const auto initial = m_controller ? m_controller->currentTransaction().stateAs<POSTransactionsInitialState>() : nullptr;
    if (!initial || initial->isLoading())
        return Body::Loading;
    return initial->errorText() ? Body::Failed : Body::Unexpected;
}

POSPortraitWidgetState::ButtonRow POSPortraitWidgetState::buttonRow() const
{
    const auto state = loaded();
    if (!state)
        return ButtonRow::None;
    if (dynamic_cast<const POSTransactionSubmittedState *>(state.get()))
        return ButtonRow::Submitted;
    if (dynamic_cast<const POSTransactionCreatedState *>(state.get()))
        return ButtonRow::Created;
    return ButtonRow::Building;
}

QString POSPortraitWidgetState::errorText() const
{
    const auto initial = m_controller ? m_controller->currentTransaction().stateAs<POSTransactionsInitialState>() : nullptr;
    return initial ? initial->errorTextOrEmpty() : QString();
}

QString POSPortraitWidgetState::unexpectedText() const
{
    const POSTransactionsState *state = m_controller ? m_controller->currentTransaction().stateObject() : nullptr;
    return QStringLiteral("Unexpected state: ") + QString::fromLatin1(state ? state->metaObject()->className() : "null");
}

bool POSPortraitWidgetState::isLoading() const
{
    const auto initial = m_controller ? m_controller->currentTransaction().stateAs<POSTransactionsInitialState>() : nullptr;
    return initial && initial->isLoading();
}

bool POSPortraitWidgetState::isValidating() const
{
    const auto initial = m_controller ? m_controller->currentTransaction().stateAs<POSTransactionsInitialState>() : nullptr;
    return initial && initial->isValidating();
}

bool POSPortraitWidgetState::isContentDisabled() const
{
    const ButtonRow row = buttonRow();
    return row == ButtonRow::Created || row == ButtonRow::Submitted;
}

bool POSPortraitWidgetState::needsCustomer() const
{
    return m_controller && m_controller->currentTransaction().noCustomer();
}

bool POSPortraitWidgetState::hasLines() const
{
    return m_controller && m_controller->posCart().isNotEmpty();
}

// Offline the sale cannot be validated, and is stored for the sync instead.
bool POSPortraitWidgetState::isCreateEnabled() const
{
    return hasLines() && (m_controller->isValidated() || !isOnline()) && !m_submitting;
}

bool POSPortraitWidgetState::isValidateEnabled() const
{
    return hasLines() && !m_controller->isValidated();
}

int POSPortraitWidgetState::printCount() const
{
    const auto submitted = m_controller ? m_controller->currentTransaction().stateAs<POSTransactionSubmittedState>() : nullptr;
    return submitted ? submitted->printCount() : 0;
}

bool POSPortraitWidgetState::isDiscountEnabled() const
{
    const auto state = loaded();
    return state && state->profileData().allowGrandTotalDiscount;
}

QString POSPortraitWidgetState::notes() const
{
    return m_controller ? m_controller->notes : QString();
}

void POSPortraitWidgetState::setNotes(const QString &notes)
{
    if (!m_controller || m_controller->notes == notes)
        return;
    m_controller->notes = notes;
    emit changed();
}

bool POSPortraitWidgetState::offersHoldPrompt() const
{
    return m_controller && (m_controller->isReturns() || !hasLines() || needsCustomer());
}

bool POSPortraitWidgetState::forceOnline() const
{
    const auto state = loaded();
    return state && state->profileData().forceOnlineMode;
}

bool POSPortraitWidgetState::blockedOffline() const
{
    return !isOnline() && forceOnline();
}

bool POSPortraitWidgetState::allowRateEdit() const
{
    const auto state = loaded();
    if (!state)
        return false;
    if (m_controller->isReturns())
        return state->profileData().allowItemRateEditOnReturnItem;
    return m_controller->isSales() && state->profileData().allowItemRateEditOnSales;
}

// ---- Actions ---------------------------------------------------------------------------------

void POSPortraitWidgetState::run(QCoro::Task<> task)
{
    QCoro::connect(std::move(task), this, [] {});
}

void POSPortraitWidgetState::create()
{
    if (isCreateEnabled())
        run(createNow());
}

// While the sale is created and sent no second press may send it again.
QCoro::Task<> POSPortraitWidgetState::createNow()
{
    const QPointer<POSPortraitWidgetState> self(this);
    m_submitting = true;
    emit changed();
    auto creating = m_controller->createTransaction();
    co_await std::move(creating);
    if (!self)
        co_return;
    m_submitting = false;
    emit changed();
}

void POSPortraitWidgetState::validate()
{
    if (isValidateShown() && isValidateEnabled())
        run(m_controller->validate());
}

void POSPortraitWidgetState::startNewSale()
{
    if (m_controller)
        run(m_controller->clearCurrentTransactionAndReload());
}

void POSPortraitWidgetState::holdPrompt()
{
    if (offersHoldPrompt())
        run(holdPromptNow());
}

QCoro::Task<> POSPortraitWidgetState::holdPromptNow()
{
    const QPointer<POSTransactionsController> controller = m_controller;
    const QPointer<AppDialogService> dialogs = m_setup.dialogs;
    const QVariantMap question{{QStringLiteral("title"), POSTexts::text(QStringLiteral("hold_transaction"))},
                               {QStringLiteral("confirmLabel"), POSTexts::text(QStringLiteral("proceed"))},
                               {QStringLiteral("cancelLabel"), POSTexts::text(QStringLiteral("cancel"))}};
    auto asking = dialogs->showDialog(QUrl(holdPromptView), question);
    const bool proceed = (co_await std::move(asking)).toBool();
    if (!proceed || !controller || !dialogs)
        co_return;
    const POSTransactionsController::Message message = controller->holdTransaction();
    if (!message)
        co_return;
    auto telling = dialogs->showDialog(QUrl(messageView), {{QStringLiteral("title"), *message}});
    co_await std::move(telling);
}

void POSPortraitWidgetState::submit()
{
    if (!m_submitting && buttonRow() == ButtonRow::Created)
        run(submitNow());
}

QCoro::Task<> POSPortraitWidgetState::submitNow()
{
    const QPointer<POSPortraitWidgetState> self(this);
    m_submitting = true;
    emit changed();
    auto submitting = m_controller->submitAndComplete();
    co_await std::move(submitting);
    if (!self)
        co_return;
    m_submitting = false;
    emit changed();
}

void POSPortraitWidgetState::startNewSaleAfterCreated()
{
    if (!m_controller)
        return;
    m_controller->currentTransaction().setInCheckout(false);
    run(m_controller->clearCurrentTransactionAndReload());
}

void POSPortraitWidgetState::print()
{
    if (m_controller && !isLoading())
        run(m_controller->printReceipt());
}

void POSPortraitWidgetState::startNewSaleAfterSubmitted()
{
    if (m_controller)
        m_controller->clearTransaction();
}

void POSPortraitWidgetState::refresh()
{
    if (m_controller)
        m_controller->clearTransaction();
}

void POSPortraitWidgetState::reloadMasterData()
{
    if (m_controller)
        run(m_controller->reloadMasterData());
}

void POSPortraitWidgetState::openDatabaseViewer()
{
    if (m_controller && m_setup.openDatabaseViewer)
        m_setup.openDatabaseViewer(m_controller->session()->dbController().dbName());
}

void POSPortraitWidgetState::explainDisabledItems()
{
    m_setup.presenter->showToast(POSTexts::text(QStringLiteral("select_customer_first")));
}

void POSPortraitWidgetState::addDiscount()
{
    const auto state = loaded();
    if (!state || !hasLines() || !state->profileData().allowGrandTotalDiscount)
        return;
    if (blockedOffline()) {
        m_setup.presenter->showNoInternetPopup(true);
        return;
    }
    run(addDiscountNow());
}

QCoro::Task<> POSPortraitWidgetState::addDiscountNow()
{
    const auto state = loaded();
    const QPointer<AppDialogService> dialogs = m_setup.dialogs;
    const POSDiscountDetailsState::Limits limits{m_controller->posCart().total(),
                                                 state->profileData().currency.title.value_or(QString()),
                                                 state->profileData().allowSupervisorToBypassInvoiceGrandTotalDiscount,
                                                 m_controller->getMaxDiscount()};
    auto discount = std::make_unique<POSDiscountDetailsState>(m_controller->currentTransaction(), limits, *m_setup.appModel,
                                                              *m_setup.presenter);
    auto sheet = dialogs->showBottomSheet(QUrl(discountView), {{QStringLiteral("state"), QVariant::fromValue(discount.get())}},
                                          std::nullopt);
    co_await std::move(sheet);
}

// An added item that still needs its batch or serial opens its line at once, in a sheet that a
// drag cannot close.
QCoro::Task<bool> POSPortraitWidgetState::addChosenItem(SearchItemResult result)
{
    const QPointer<POSPortraitWidgetState> self(this);
    auto adding = m_controller->addOrReplaceItem(std::move(result));
    co_await std::move(adding);
    if (self && self->m_controller && self->m_controller->cartController().selectedLine())
        self->run(self->openSelectedLine(false));
    co_return true;
}

QCoro::Task<> POSPortraitWidgetState::openSelectedLine(bool enableDrag)
{
    const QPointer<POSTransactionsController> controller = m_controller;
    const QPointer<AppDialogService> dialogs = m_setup.dialogs;
    const CartLinePtr line = controller ? controller->cartController().selectedLine() : nullptr;
    if (!line || m_editorOpen)
        co_return;
    if (blockedOffline()) {
        m_setup.presenter->showNoInternetPopup(true);
        co_return;
    }
    POSCartController &cart = controller->cartController();
    CartLineDetailsController::Setup setup{
        controller->session(),
        *m_setup.appModel,
        *m_setup.presenter,
        &cart,
        [cart = QPointer<POSCartController>(&cart)](CartLinePtr edited, std::optional<double> previous) {
            return checkLine(cart, std::move(edited), previous);
        },
        forceOnline(),
        [source = QPointer<QObject>(m_setup.onlineSource)] { return isOnlineOf(source); },
        CartLinesExtensions::totalItemQtyWithoutLine(controller->posCart().lines(), *line),
        controller->transactionType(),
        [items = QPointer<POSItemController>(&controller->itemController())](QString itemCode) {
            return unitsOf(items, std::move(itemCode));
        }};
    auto editor = std::make_unique<CartLineDetailsController>(std::move(setup), line);
    bool closedByEditor = false;
    const QMetaObject::Connection closing = connect(editor.get(), &CartLineDetailsController::closed, this, [&closedByEditor, dialogs] {
        closedByEditor = true;
        if (dialogs)
            dialogs->closeTopmost();
    });
    // The editor limits a returned quantity to the line's maximum return quantity itself.
    const QVariantMap properties{{QStringLiteral("controller"), QVariant::fromValue(editor.get())},
                                 {QStringLiteral("allowRateEdit"), allowRateEdit()},
                                 {QStringLiteral("online"), isOnline()}};
    const QPointer<POSPortraitWidgetState> self(this);
    m_editorOpen = true;
    auto sheet = dialogs->showBottomSheet(QUrl(lineEditorView), properties, std::nullopt, Qt::white, enableDrag);
    co_await std::move(sheet);
    if (self)
        m_editorOpen = false;
    disconnect(closing);
    // Dragged away: the editor leaves as its cancel does, a pending line going with it.
    if (!closedByEditor)
        editor->cancel();
}

void POSPortraitWidgetState::onPaymentMethodChosen(const QString &methodId)
{
    if (methodId != cashMethod)
        return;
    emit amountFocusRequested();
    QTimer::singleShot(selectAmountDelay, this, &POSPortraitWidgetState::amountSelectAllRequested);
}
