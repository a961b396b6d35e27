/*
 * Adapts one transactions screen for a portrait layout: it says which body and which row of
 * buttons to show, and owns the item list and the amount fields built for that screen. setScreen()
 * drops what belonged to the old screen and calls watchScreen() once the new one has its
 * controller; from then on the screen's signals keep the layout up to date. Sheets and dialogs are
 * opened by coroutines started through run(), which hold QPointers because the sale, the editor or
 * this object may go while one is open.
 */
#include "pos_v3/transactions/pos_portrait_widget_state.h"

#include "configuration/policy_presenter.h"
#include "controls/app_dialog_service.h"
#include "pos_v3/controllers/pos_texts.h"

#include <QTimer>

POSPortraitWidgetState::POSPortraitWidgetState(QObject *parent) : POSPortraitWidgetState(AppDialogService::current(), parent)
{
}

POSPortraitWidgetState::POSPortraitWidgetState(AppDialogService *dialogs, QObject *parent) : QObject(parent), m_dialogs(dialogs)
{
}

void POSPortraitWidgetState::setScreen(POSTransactionsScreenController *screen)
{
    if (m_screen == screen)
        return;
    // Cuts the signals the old screen sends here, which would otherwise still act on the new one's
    // list and fields.
    if (m_screen)
        m_screen->disconnect(this);
    delete m_itemList;
    m_itemList = nullptr;
    // The fields were given a pointer into the old sale's values, so they go before the screen is
    // changed.
    delete m_amountFields;
    m_amountFields = nullptr;
    m_itemsListed = false;
    m_screen = screen;
    if (m_screen && m_screen->controller())
        watchScreen();
    else if (m_screen)
        connect(m_screen, &POSTransactionsScreenController::readyChanged, this, [this] {
            // readyChanged may come again; an existing list shows that the screen is already
            // watched.
            if (!m_itemList && m_screen->controller())
                watchScreen();
        });
    emit screenChanged();
    emit changed();
}

POSTransactionsController *POSPortraitWidgetState::controller() const
{
    return m_screen ? m_screen->controller() : nullptr;
}

void POSPortraitWidgetState::watchScreen()
{
    POSTransactionsController *sales = controller();
    m_itemList = new POSItemListController(sales->itemController(), sales->session(), *sales->presenter(),
                                           POSItemListController::ItemListMode::limitedMode, sales->transactionType(),
                                           [this](SearchItemResult result) { return addChosenItem(std::move(result)); }, this);
    m_itemList->followOnline(sales->onlineSource());
    m_itemList->setCartController(&sales->cartController());
    m_itemList->setForceOnline(sales->session()->profileData().forceOnlineMode);
    connect(sales, &POSTransactionsController::itemListRefreshRequested, m_itemList, &POSItemListController::clearSearch);
    connect(m_itemList, &POSItemListController::detailsRequested, this, [this](int key) { run(openItemDetails(key)); });
    connect(m_screen, &POSTransactionsScreenController::stateChanged, this, &POSPortraitWidgetState::changed);
    connect(m_screen, &POSTransactionsScreenController::stateFlagsChanged, this, &POSPortraitWidgetState::changed);
    connect(m_screen, &POSTransactionsScreenController::cashChosen, this, &POSPortraitWidgetState::onCashChosen);
    // New payment models make the present fields outdated even at an equal total, hence the forced
    // remake. After saleChanged a remake is needed only when the total differs.
    connect(m_screen, &POSTransactionsScreenController::paymentModelsChanged, this, [this] { remakeAmountFields(true); });
    connect(m_screen, &POSTransactionsScreenController::saleChanged, this, [this] { remakeAmountFields(false); });
    watchCartTable();
    // However the item came (a tap, a search, a scanner), a line that still needs its batch or
    // serial opens at once, in a sheet that a drag cannot close. Queued: the line joins the cart first.
    connect(m_screen, &POSTransactionsScreenController::lineEditorChanged, this, [this] {
        const CartLineDetailsController *editor = m_screen ? m_screen->lineEditor() : nullptr;
        if (editor && editor->isPending())
            run(openSelectedLine(false));
    }, Qt::QueuedConnection);
    connect(m_screen, &POSTransactionsScreenController::saleModelsChanged, this, [this] {
        watchCartTable();
        emit notesChanged();
    });
    // The list shows its first page once the profile it searches with is loaded.
    connect(this, &POSPortraitWidgetState::changed, this, [this] {
        // changed is sent many times, so the flag lets only the first loaded one through. It is
        // set before refresh(), in case that leads to changed again.
        if (m_itemsListed || body() != Body::Loaded)
            return;
        m_itemsListed = true;
        m_itemList->paging()->refresh();
    });
    remakeAmountFields(true);
    emit screenChanged();
    // Also runs the handler above, so a screen that was already loaded gets its first page now.
    emit changed();
}

// Each sale has its own cart table; a tapped line opens in the editor's sheet.
void POSPortraitWidgetState::watchCartTable()
{
    // This runs again at each saleModelsChanged, and a second connection would answer one tap
    // twice. Qt::UniqueConnection does not work with a lambda, so onLineTapped has to stay a
    // member function.
    if (m_screen->cartTable())
        connect(m_screen->cartTable(), &CartTableModel::lineTapped, this, &POSPortraitWidgetState::onLineTapped, Qt::UniqueConnection);
}

void POSPortraitWidgetState::onLineTapped()
{
    run(openSelectedLine(true));
}

POSPortraitWidgetState::Body POSPortraitWidgetState::body() const
{
    if (!m_screen || !controller())
        return Body::Loading;
    // Loaded is tested before loading. With neither, the error text decides: empty gives
    // Unexpected, otherwise Failed.
    if (m_screen->isLoaded())
        return Body::Loaded;
    if (m_screen->isLoading())
        return Body::Loading;
    return m_screen->errorText().isEmpty() ? Body::Unexpected : Body::Failed;
}

POSPortraitWidgetState::ButtonRow POSPortraitWidgetState::buttonRow() const
{
    if (!m_screen || !m_screen->isLoaded())
        return ButtonRow::None;
    switch (m_screen->stateKind()) {
    case POSTransactionsScreenController::StateKind::SubmittedState:
        return ButtonRow::Submitted;
    case POSTransactionsScreenController::StateKind::CreatedState:
        return ButtonRow::Created;
    default:
        return ButtonRow::Building;
    }
}

QString POSPortraitWidgetState::unexpectedText() const
{
    const POSTransactionsState *state = controller() ? controller()->currentTransaction().stateObject() : nullptr;
    return QStringLiteral("Unexpected state: ") + QString::fromLatin1(state ? state->metaObject()->className() : "null");
}

QString POSPortraitWidgetState::notes() const
{
    return controller() ? controller()->notes : QString();
}

void POSPortraitWidgetState::setNotes(const QString &notes)
{
    // An equal text sends no signal, so a field bound both ways settles after one change.
    if (!controller() || controller()->notes == notes)
        return;
    controller()->notes = notes;
    emit notesChanged();
}

bool POSPortraitWidgetState::offersHoldPrompt() const
{
    // With a screen set, this is false only for a sale that has both lines and a customer. A sale
    // with lines but no customer is offered the prompt, and so is any transaction that is not a
    // sale.
    return m_screen && (!m_screen->isSales() || !m_screen->hasLines() || !m_screen->hasCustomer());
}

void POSPortraitWidgetState::run(QCoro::Task<> task)
{
    // Nothing waits for the end of the task; a coroutine passed here has to guard its own
    // pointers.
    QCoro::connect(std::move(task), this, [] {});
}

void POSPortraitWidgetState::holdPrompt()
{
    if (offersHoldPrompt() && m_dialogs)
        run(holdPromptNow());
}

QCoro::Task<> POSPortraitWidgetState::holdPromptNow()
{
    // The sale and the dialogs are kept locally, since this object may be gone by the time the
    // question is answered.
    const QPointer<POSTransactionsController> sales = controller();
    const QPointer<AppDialogService> dialogs = m_dialogs;
    const QVariantMap question{{QStringLiteral("title"), POSTexts::text(QStringLiteral("hold_transaction"))},
                               {QStringLiteral("confirmLabel"), POSTexts::text(QStringLiteral("proceed"))},
                               {QStringLiteral("cancelLabel"), POSTexts::text(QStringLiteral("cancel"))}};
    auto asking = dialogs->showDialog(QUrl(holdPromptView), question);
    const bool proceed = (co_await std::move(asking)).toBool();
    if (!proceed || !sales || !dialogs)
        co_return;
    const POSTransactionsController::Message message = sales->holdTransaction();
    if (!message)
        co_return;
    auto telling = dialogs->showDialog(QUrl(messageView), {{QStringLiteral("title"), *message}});
    co_await std::move(telling);
}

void POSPortraitWidgetState::startNewSaleAfterCreated()
{
    if (!controller())
        return;
    controller()->currentTransaction().setInCheckout(false);
    m_screen->newSale();
}

void POSPortraitWidgetState::explainDisabledItems()
{
    if (controller())
        controller()->presenter()->showToast(POSTexts::text(QStringLiteral("select_customer_first")));
}

QCoro::Task<bool> POSPortraitWidgetState::addChosenItem(SearchItemResult result)
{
    const QPointer<POSTransactionsController> sales = controller();
    auto adding = sales->addOrReplaceItem(std::move(result));
    co_await std::move(adding);
    // True says that the adding has ended, not that a line was added.
    co_return true;
}

QCoro::Task<> POSPortraitWidgetState::openSelectedLine(bool enableDrag)
{
    const QPointer<POSPortraitWidgetState> self(this);
    const QPointer<AppDialogService> dialogs = m_dialogs;
    const QPointer<CartLineDetailsController> editor = m_screen ? m_screen->lineEditor() : nullptr;
    // A tap and the queued opening of a pending line can ask for the same editor; the second finds
    // m_editorOpen set and leaves.
    if (!editor || !dialogs || m_editorOpen)
        co_return;
    bool closedByEditor = false;
    const QMetaObject::Connection closing = connect(editor, &CartLineDetailsController::closed, this, [&closedByEditor, dialogs] {
        // Set before the sheet closes, so the code after the wait can tell the editor's own
        // closing from a drag.
        closedByEditor = true;
        if (dialogs)
            dialogs->closeTopmost();
    });
    // The editor limits a returned quantity to the line's maximum return quantity itself.
    const QVariantMap properties{{QStringLiteral("controller"), QVariant::fromValue(editor.data())},
                                 {QStringLiteral("allowRateEdit"), m_screen->rateEditable()},
                                 {QStringLiteral("online"), m_screen->isOnline()}};
    m_editorOpen = true;
    auto sheet = dialogs->showBottomSheet(QUrl(lineEditorView), properties, std::nullopt, Qt::white, enableDrag);
    co_await std::move(sheet);
    // The handler writes to closedByEditor, a local of this coroutine, so it must be cut before
    // the coroutine ends. This applies even when this object is gone, so it has to come before the
    // test of self.
    disconnect(closing);
    if (!self)
        co_return;
    m_editorOpen = false;
    // Dragged away: the editor leaves as its cancel does, a pending line going with it.
    if (!closedByEditor && editor)
        editor->cancel();
}

QCoro::Task<> POSPortraitWidgetState::openItemDetails(int key)
{
    const QPointer<POSPortraitWidgetState> self(this);
    // Being offline alone does not stop the sheet; only a profile with forceOnlineMode gets the
    // popup instead.
    if (POSTransactionsController *sales = controller(); sales && !sales->isOnline() && sales->session()->profileData().forceOnlineMode) {
        sales->presenter()->showNoInternetPopup(true);
        co_return;
    }
    const QPointer<ItemDetailsController> details = m_itemList ? m_itemList->detailsFor(key) : nullptr;
    if (!details || !m_dialogs)
        co_return;
    auto sheet = details->showSheet(m_dialogs);
    co_await std::move(sheet);
    // Dragged away: nothing stays chosen for the landscape panel to pick up.
    if (self && details && controller() && controller()->itemController().selectedItem())
        details->cancel();
}

void POSPortraitWidgetState::remakeAmountFields(bool always)
{
    const auto loaded = controller() ? controller()->currentTransaction().stateAs<POSMasterDataLoadedState>() : nullptr;
    if (!loaded)
        return;
    const double total = controller()->posCart().grandTotal();
    // With a total of 40 that stays 40 the present fields object is kept, with whatever it holds;
    // a change to 45 makes a new one.
    if (!always && m_amountFields && total == m_amountTotal)
        return;
    const QPointer<POSAmountFieldsController> old = m_amountFields;
    m_amountTotal = total;
    m_amountFields = new POSAmountFieldsController(loaded->paymentLines(), &loaded->values(), total, this);
    emit amountFieldsChanged();
    // Deleted only after amountFieldsChanged, and then from the event loop, so views can let go of
    // it first.
    if (old)
        old->deleteLater();
}

void POSPortraitWidgetState::onCashChosen()
{
    emit amountFocusRequested();
    // The selection is asked for after a delay, so the field can take the focus first. If this
    // object goes before that, the timer does nothing.
    QTimer::singleShot(selectAmountDelay, this, &POSPortraitWidgetState::amountSelectAllRequested);
}
