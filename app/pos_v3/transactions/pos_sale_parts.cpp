/*
 * Builds the models behind the cart table, totals, customer picker and payment block, and replaces
 * them as the sale moves on. A new current transaction rebuilds the sale parts; a state change
 * rebuilds the payment parts if it brings another values object, and the sale parts too when the
 * profile first arrives; a cart change rebuilds the payment parts alone. Each rebuild makes the
 * new objects, emits the signal that lets the views read them, and only then schedules the old
 * ones for deletion. Choosing a customer also starts a validation and a balance update.
 */
#include "pos_v3/transactions/pos_sale_parts.h"

#include "configuration/service_configuration.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/controllers/pos_transactions_controller.h"

namespace {

// A free coroutine: the picker's function object may go before the page it asked for arrives.
QCoro::Task<QList<POSCustomerPtr>> loadCustomerPage(QPointer<POSCustomerController> customers, int offset, QString text,
                                                    CustomerFilters filters)
{
    // With the customer controller gone, the picker gets an empty page instead of an error.
    if (!customers)
        co_return {};
    co_return co_await customers->loadCustomerPage(offset, std::move(text), std::move(filters));
}

} // namespace

// Builds the parts for the sale already in progress, since the signal reports only later changes
// of sale.
POSSaleParts::POSSaleParts(POSTransactionsController &controller, Setup setup, QObject *parent)
    : QObject(parent), m_controller(controller), m_setup(std::move(setup))
{
    connect(m_controller.session().get(), &POSSession::currentTransactionChanged, this, &POSSaleParts::onSaleChanged);
    onSaleChanged();
}

// Answers false until a loaded state brings the profile, which is one reason the picker and cart
// table are made again when it arrives.
bool POSSaleParts::forceOnline() const
{
    const auto loaded = m_controller.currentTransaction().stateAs<POSMasterDataLoadedState>();
    return loaded && loaded->profileData().forceOnlineMode;
}

void POSSaleParts::onSaleChanged()
{
    // The previous sale may still exist after the switch, and its signals would otherwise go on
    // rebuilding parts for the new one.
    disconnect(m_stateConnection);
    disconnect(m_cartConnection);
    m_sale = &m_controller.currentTransaction();
    m_stateConnection = connect(m_sale, &POSCustomerTransaction::stateChanged, this, &POSSaleParts::onStateChanged);
    // The amount fields take the grand total as it is when they are made.
    m_cartConnection = connect(m_sale->cart(), &POSCart::changed, this, &POSSaleParts::buildPaymentParts);
    // Forgetting the values lets onStateChanged treat an already loaded sale as a fresh arrival,
    // so its payment parts are built although no state change is signalled.
    m_values = nullptr;
    buildSaleParts();
    onStateChanged();
}

void POSSaleParts::onStateChanged()
{
    const auto loaded = m_sale ? m_sale->stateAs<POSMasterDataLoadedState>() : nullptr;
    POSLoadedStateValues *values = loaded ? &loaded->values() : nullptr;
    // Compared by address: a new state that carries the same values object leaves the parts, and
    // what was entered in them, alone.
    if (values == m_values)
        return;
    // The first loaded state brings the profile that the cart table and the picker read.
    const bool profileArrived = !m_values && values;
    m_values = values;
    if (profileArrived)
        buildSaleParts();
    buildPaymentParts();
}

void POSSaleParts::buildSaleParts()
{
    // The old parts stay alive until saleChanged has moved the views to the new ones. QPointer
    // covers the case that a handler of the signal deletes them first.
    const QPointer<CartTableModel> oldTable = m_cartTable;
    const QPointer<POSCustomerSelectorState> oldSelector = m_customerSelector;
    POSCart *cart = m_sale->cart();
    m_cartTable = new CartTableModel(cart, &m_controller.cartController(), m_setup.presenter, m_setup.isOnline, forceOnline(),
                                     m_controller.isSales(), this);
    connect(m_cartTable, &CartTableModel::lineTapped, this, &POSSaleParts::lineTapped);

    POSCustomerSelectorState::Options options;
    options.loadCustomerPage = [customers = QPointer<POSCustomerController>(&m_controller.customerController())](
                                   int offset, QString text, CustomerFilters filters) {
        return loadCustomerPage(customers, offset, std::move(text), std::move(filters));
    };
    options.sale = m_sale;
    options.isOnline = m_setup.isOnline;
    // Read once, when the picker is made, so a changed profile reaches it only through a new
    // picker.
    options.requiresOnline = forceOnline();
    options.isLandscape = [landscape = m_setup.landscape] { return landscape; };
    options.customerController = &m_controller.customerController();
    options.isSales = m_controller.isSales();
    m_customerSelector = new POSCustomerSelectorState(std::move(options), m_setup.presenter, this);
    connect(m_customerSelector, &POSCustomerSelectorState::selected, this, &POSSaleParts::onCustomerSelected);
    connect(m_customerSelector, &POSCustomerSelectorState::cleared, this, &POSSaleParts::onCustomerCleared);

    // The views see the pricing table as a constant property, so the one object is pointed at the
    // new cart instead of being replaced.
    m_pricingTable->setCart(cart);
    const auto loaded = m_sale->stateAs<POSMasterDataLoadedState>();
    m_pricingTable->setCurrency(loaded ? loaded->profileData().currency.title.value_or(QString()) : QString());
    emit saleChanged();
    if (oldTable)
        oldTable->deleteLater();
    if (oldSelector)
        oldSelector->deleteLater();
}

void POSSaleParts::buildPaymentParts()
{
    // Before the first loaded state there is nothing to pay; later ones keep the parts until the
    // next loaded state replaces them, so the views never see them go.
    const auto loaded = m_sale ? m_sale->stateAs<POSMasterDataLoadedState>() : nullptr;
    if (!loaded)
        return;
    const QPointer<QObject> old[] = {m_customerCredit, m_paymentMethods, m_amountFields};
    POSLoadedStateValues *values = &loaded->values();
    m_customerCredit = new POSCustomerCreditModel(values, this);
    m_paymentMethods = new POSPaymentMethodsModel(loaded->paymentLines(), values,
                                                  loaded->profileData().currency.title.value_or(QString()), this);
    // The guard on the values ends the handler quietly if they are gone before the model is.
    connect(m_paymentMethods, &POSPaymentMethodsModel::selected, this, [this, lines = loaded->paymentLines(), values = QPointer(values)] {
        if (!values)
            return;
        // An index outside the list announces nothing: with three lines, -1 and 3 are both
        // ignored, while 2 sends the id of the last line.
        const int index = values->selectedPaymentMethod();
        if (index >= 0 && index < lines->lines().size())
            emit paymentMethodChosen(lines->lines().at(index).id.value_or(QString()));
    });
    m_amountFields = new POSAmountFieldsController(loaded->paymentLines(), values, m_sale->cart()->grandTotal(), this);
    emit paymentChanged();
    for (const QPointer<QObject> &part : old) {
        if (part)
            part->deleteLater();
    }
}

// The sale is checked again for the new customer, as every cart change is.
void POSSaleParts::onCustomerSelected()
{
    ServiceConfiguration::eventBus().fire(ValidateTransaction{});
    if (!m_controller.currentTransaction().stateAs<POSMasterDataLoadedState>())
        return;
    auto balance = m_controller.customerController().setCustomerBalance();
    // The empty callback is enough because nothing here waits for the balance.
    QCoro::connect(std::move(balance), this, [] {});
}

void POSSaleParts::onCustomerCleared()
{
    // Clears the balance at once, with no request, so the former customer's figure does not stay
    // behind.
    if (const auto loaded = m_controller.currentTransaction().stateAs<POSMasterDataLoadedState>())
        loaded->values().setCustomerBalance({});
}
