/*
 * Runs a sales or a return screen, chosen by the transaction type, and is the single object the
 * screen talks to. It owns the customer, item and cart controllers and passes loading, questions,
 * pricing, checkout and keys to one helper each; the helpers work back through it on the same
 * sale. That sale belongs to the session and can be replaced at any time, so it is fetched through
 * currentTransaction() and the cart and customer watchers are connected anew after each change.
 * Tasks started from plain functions are connected with this object as context and not awaited.
 */
#include "pos_v3/controllers/pos_transactions_controller.h"

#include "configuration/policy_presenter.h"
#include "controls/window_orientation.h"
#include "pos_v3/controllers/pos_draft_pricing.h"
#include "pos_v3/controllers/pos_sale_checkout.h"
#include "pos_v3/controllers/pos_sale_loader.h"
#include "pos_v3/controllers/pos_sale_questions.h"
#include "pos_v3/controllers/pos_sale_shortcuts.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/models/pos_transaction_type.h"

#include <QPointer>
#include <QTimer>

namespace {

// How long after the cart empties the selection and the checkout are dropped.
constexpr std::chrono::milliseconds emptiedCartDelay{200};

// No source, or one without the property, counts as offline: an invalid QVariant converts to
// false.
bool isOnlineOf(const QObject *source)
{
    return source && source->property("isOnline").toBool();
}

} // namespace

// The parameters are moved into the members, so everything after that reads the members. The
// transaction manager is built from two of them, which therefore have to be declared before it.
POSTransactionsController::POSTransactionsController(Services services, LoggerWithTag logger, POSSessionPtr session,
                                                     QString transactionType, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_logger(std::move(logger)), m_session(std::move(session)),
      m_transactionType(std::move(transactionType)),
      m_transactionManager(std::make_unique<POSTransactionManager>(*m_services.appModel, m_session))
{
    // Q_ASSERT does nothing in a release build, so the caller has to pass both.
    Q_ASSERT(m_services.sync && m_services.sender);
    m_syncController = m_services.sync;
    // The source is held by QPointer: if it is destroyed first, the controllers given this
    // function see the till as offline.
    const auto online = [source = QPointer<QObject>(m_services.onlineSource)] { return isOnlineOf(source); };
    // These three are QObject children, deleted by the base destructor, and so they outlive the
    // helpers held by unique_ptr.
    m_customerController = new POSCustomerController(*m_services.appModel, m_session, m_transactionType, m_services.policy,
                                                     *m_services.presenter, online, &WindowOrientation::isPortrait, this);
    m_itemController = new POSItemController(*m_services.appModel, m_logger, m_session, m_services.policy, online, this);
    m_cartController = new POSCartController(m_session, *m_services.appModel, *m_services.presenter, online, this);
    m_cartController->setForReturns(isReturns());
    m_itemController->setForReturns(isReturns());
    // Each helper receives this half-built controller. They come after the session and the child
    // controllers so that those are there to be used; the loader's constructor already reads the
    // logger, app model and session.
    m_loader = std::make_unique<POSSaleLoader>(*this);
    m_questions = std::make_unique<POSSaleQuestions>(*this);
    m_pricing = std::make_unique<POSDraftPricing>(*this);
    m_checkout = std::make_unique<POSSaleCheckout>(*this);
    m_keys = std::make_unique<POSSaleShortcuts>(*this);
    // The source is known only as a QObject, so the connection is made by name. A renamed signal
    // or slot would still compile and fail only at run time.
    if (m_services.onlineSource)
        connect(m_services.onlineSource, SIGNAL(isOnlineChanged()), this, SLOT(onOnlineChanged()));
    connect(m_session.get(), &POSSession::currentTransactionChanged, this, &POSTransactionsController::watchCart);
    // Called once by hand, since the session's signal tells only of later changes.
    watchCart();
    connect(m_session.get(), &POSSession::currentTransactionChanged, this, &POSTransactionsController::watchCustomer);
    watchCustomer();
}

POSTransactionsController::~POSTransactionsController()
{
    // The item controller still exists here: child objects are deleted after this body has run.
    m_itemController->toggleSyncData(false);
}

bool POSTransactionsController::isSales() const
{
    // The type is compared without regard to case. Neither this nor isReturns is defined as the
    // opposite of the other, so an unknown type answers false to both.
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

const std::optional<QString> &POSTransactionsController::deviceName() const
{
    return m_loader->deviceName();
}

bool POSTransactionsController::isContractingEnabled() const
{
    const POSCustomerPtr &customer = currentTransaction().customer();
    // The group is recognised by its title; without a customer the answer is false.
    return customer && customer->customerGroup.title == POSCustomerController::contractingCompanyGroup;
}

bool POSTransactionsController::disableBackButton() const
{
    // True while a cart line or an item is open for editing; closeCurrentScreen clears both.
    return m_cartController->selectedLine() != nullptr || m_itemController->selectedItem().has_value();
}

// The state is kept by the current sale, not here, so after a switch of sales another state
// applies.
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

// Returns at once, while the dialog is still open; code that must wait for it awaits the
// presenter's dialog itself.
void POSTransactionsController::showError(const QString &title, const QString &details)
{
    auto dialog = m_services.presenter->showErrorDialog(title, details);
    QCoro::connect(std::move(dialog), this, [] {});
}

void POSTransactionsController::watchCart()
{
    // Without this, a sale that was left could still clear the selection and cancel the checkout
    // of the one now on screen.
    disconnect(m_cartLinesConnection);
    POSCart *cart = currentTransaction().cart();
    m_cartLinesConnection = connect(cart, &POSCart::linesChanged, this, [this, cart = QPointer<POSCart>(cart)] {
        // The signal comes for other line changes too; only an emptied cart matters, and the cart
        // may be gone by then.
        if (!cart || !cart->lines().isEmpty())
            return;
        // When the last line goes at 0 ms, this runs at 200 ms, and not at all if the controller
        // was destroyed in between.
        QTimer::singleShot(emptiedCartDelay, this, [this] {
            m_cartController->setSelectedLine(nullptr);
            cancelCheckout();
        });
    });
}

void POSTransactionsController::watchCustomer()
{
    // Only the current sale's customer counts, so the connection to the former sale is dropped
    // first.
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
    // Kept only if the customer is a contracting company with the contractor's id: details of
    // company A are dropped once company B is chosen. The order matters, as isContractingEnabled
    // also makes sure that there is a customer to read the id from.
    if (details && isContractingEnabled() && details->contractor.id == sale.customer()->id)
        return;
    // The details can hold a value only when there is a loaded state, so loaded needs no test of
    // its own.
    if (details)
        loaded->values().setContractingDetails(std::nullopt);
    // Reached without stored details as well, so a choice made in the sale but not yet in its
    // values is cleared too.
    sale.contracting().set(std::nullopt, std::nullopt);
}

void POSTransactionsController::onOnlineChanged()
{
    // The two reactions may overlap when the connection flickers; returnedOffline checks again
    // after its waits whether the till is still offline.
    auto reaction = isOnline() ? returnedOnline() : returnedOffline();
    QCoro::connect(std::move(reaction), this, [] {});
}

// ---- Loading ---------------------------------------------------------------------------------

POSTransactionsController::Message POSTransactionsController::validateMasterData(const POSProfileData &profile)
{
    return POSSaleLoader::validateMasterData(profile);
}

QCoro::Task<> POSTransactionsController::loadMasterDataFromCache()
{
    // Hands on the loader's task without being a coroutine itself, as the other forwarding methods
    // do; the work depends on the helper's lifetime.
    return m_loader->loadMasterDataFromCache();
}

QCoro::Task<> POSTransactionsController::reloadMasterData()
{
    return m_loader->reloadMasterData();
}

// ---- Starting, clearing and leaving a sale ---------------------------------------------------

void POSTransactionsController::clearTransaction()
{
    // Asks nothing, so callers go through mayLeaveSale first. The reset comes before the rest so
    // that the later calls act on the new sale.
    m_session->resetCurrentTransaction();
    m_pricing->forgetPendingRevalidation();
    searchText.clear();
    notes.clear();
    m_itemController->filters.clear();
    // Sent after the search text and filters are empty, so a list that refreshes at once does not
    // use the old ones.
    emit itemListRefreshRequested();
    setNeedsReview(false);
    currentTransaction().setInCheckout(false);
    m_itemController->setSelectedItem(std::nullopt);
    m_cartController->setSelectedLine(nullptr);
    setValidated(false);
}

QCoro::Task<bool> POSTransactionsController::mayLeaveSale()
{
    return m_questions->mayLeaveSale();
}

// True once a new sale has begun; false when the cashier keeps the old one or the controller goes
// while the question is open.
QCoro::Task<bool> POSTransactionsController::startNewTransaction()
{
    const QPointer<POSTransactionsController> self(this);
    auto asking = mayLeaveSale();
    if (!co_await std::move(asking) || !self)
        co_return false;
    clearTransaction();
    // The new sale's default customer shows its own credit, not the clean copy's zeros.
    if (currentTransaction().stateAs<POSMasterDataLoadedState>()) {
        // Not awaited: the caller learns of the new sale without waiting for the balance.
        auto balance = m_customerController->setCustomerBalance();
        QCoro::connect(std::move(balance), this, [] {});
    }
    co_return true;
}

QCoro::Task<> POSTransactionsController::clearCurrentTransactionAndReload()
{
    // A yes leads back to startNewTransaction, which may still ask about an unsent sale.
    return m_questions->askToClearTransaction(QStringLiteral("clear_transaction"));
}

QCoro::Task<> POSTransactionsController::returnedOnline()
{
    return m_questions->returnedOnline();
}

QCoro::Task<> POSTransactionsController::returnedOffline()
{
    return m_questions->returnedOffline();
}

POSTransactionsController::Message POSTransactionsController::holdTransaction() const
{
    return POSTexts::text(QStringLiteral("limited_held_transaction"));
}

// Returns no message in any case; a switch that fails shows as an exception, which
// trySwitchTransaction turns into false.
POSTransactionsController::Message POSTransactionsController::switchTransaction(const QString &id)
{
    m_session->switchTransaction(id);
    return std::nullopt;
}

bool POSTransactionsController::trySwitchTransaction(const QString &id)
{
    // Only std::out_of_range is caught and logged; other exceptions reach the caller.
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
    return m_questions->canPopScreen();
}

QCoro::Task<bool> POSTransactionsController::canLeaveByKeyboard()
{
    // One press does one step: with a checkout, line or item open it closes that and stays, and
    // only a later press asks to leave the screen.
    if (currentTransaction().inCheckout() || disableBackButton()) {
        closeCurrentScreen();
        co_return false;
    }
    auto leave = canPopScreen();
    co_return co_await std::move(leave);
}

// ---- Pricing, checkout and keys --------------------------------------------------------------

QCoro::Task<> POSTransactionsController::validate()
{
    return m_pricing->validate();
}

double POSTransactionsController::getMaxDiscount() const
{
    return m_pricing->getMaxDiscount();
}

void POSTransactionsController::startCheckout()
{
    m_checkout->startCheckout();
}

void POSTransactionsController::cancelCheckout()
{
    // The emptied-cart timer calls this too, so it can come when no checkout is open.
    m_checkout->cancelCheckout();
}

QCoro::Task<> POSTransactionsController::createTransaction()
{
    return m_checkout->createTransaction();
}

QCoro::Task<bool> POSTransactionsController::submitTransaction()
{
    return m_checkout->submitTransaction();
}

QCoro::Task<> POSTransactionsController::submitAndComplete()
{
    return m_checkout->submitAndComplete();
}

bool POSTransactionsController::isSubmitting() const
{
    return m_checkout->isSubmitting();
}

QCoro::Task<> POSTransactionsController::printReceipt()
{
    return m_checkout->printReceipt();
}

bool POSTransactionsController::onPOSKey(const QKeyEvent &event)
{
    return m_keys->onPOSKey(event);
}

const ShortcutTable &POSTransactionsController::shortcuts() const
{
    // Refers to the table inside the helper, so it is valid only as long as this controller.
    return m_keys->shortcuts();
}

QString POSTransactionsController::shortcutText(const QString &name) const
{
    return m_keys->shortcutText(name);
}

void POSTransactionsController::deleteCartLine()
{
    m_keys->deleteCartLine();
}

void POSTransactionsController::closeCurrentScreen()
{
    m_keys->closeCurrentScreen();
}

void POSTransactionsController::onDiscountTap()
{
    m_keys->onDiscountTap();
}

void POSTransactionsController::onPromoCodeTap()
{
    m_keys->onPromoCodeTap();
}

void POSTransactionsController::setExtrasEnabled(bool enabled)
{
    if (m_extrasEnabled == enabled)
        return;
    m_extrasEnabled = enabled;
    emit extrasEnabledChanged();
}

QCoro::Task<> POSTransactionsController::addOrReplaceItem(SearchItemResult result)
{
    // The result is taken by value and so lives in the coroutine, whatever the caller does with
    // its list meanwhile.
    co_await m_cartController->addOrReplaceItem(std::move(result));
}

void POSTransactionsController::autoAddItemToCart(const QList<SearchItemResult> &page, int offset)
{
    // A single hit counts only on the first page: with 21 hits in pages of 20, the second page
    // also holds one item but comes with offset 20, so nothing is added.
    if (page.size() != 1 || !autoAddEnabled || offset != 0)
        return;
    auto adding = addOrReplaceItem(page.first());
    QCoro::connect(std::move(adding), this, [] {});
    // The search is cleared without waiting for the item to be added; the task has its own copy of
    // the result.
    searchText.clear();
    m_itemController->filters.clear();
    emit itemListRefreshRequested();
}
