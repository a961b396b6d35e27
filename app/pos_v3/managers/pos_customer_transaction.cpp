/*
 * Holds one customer's sale in progress: its cart, payment lines, customer, label and state.
 * Setters store the new value before they emit, so a slot reads the new one. Paid and open amounts
 * are not kept but worked out from the payment lines and the cart at each call.
 */
#include "pos_customer_transaction.h"

#include "app_localizations.h"
#include "pos_v3/models/as_fixed_str.h"

#include <QLocale>

namespace {

QList<LocalizedObject> paymentLinesOf(const POSProfileData &profileData)
{
    QList<LocalizedObject> lines;
    for (const POSPaymentMethod &method : profileData.paymentMethods)
        lines << LocalizedObject(method.id, method.title);
    return lines;
}

} // namespace

POSCustomerTransaction::POSCustomerTransaction(POSTransactionsStatePtr loadedState, Clock now, QObject *parent)
    : QObject(parent), m_now(std::move(now)), m_cart(new POSCart({}, 0, std::nullopt, this)),
      m_state(loadedState ? std::move(loadedState) : std::make_shared<POSTransactionsInitialState>())
{
    // Without loaded master data the discount limits and the customer are left for later;
    // initFromProfile can then supply the limits, but it sets no customer.
    const auto loaded = stateAs<POSMasterDataLoadedState>();
    if (!loaded)
        return;
    m_paymentLines = loaded->paymentLines();
    maxGrandTotalDiscountAmount = loaded->profileData().maxGrandTotalDiscountAmount;
    maxGrandTotalDiscountPercentage = loaded->profileData().maxGrandTotalDiscountPercentage;
    setCustomer(loaded->profileData().defaultCustomer);
}

void POSCustomerTransaction::initFromProfile(const POSProfileData &profileData)
{
    // Fills the existing lines object instead of replacing it, so others holding that object see
    // the new lines too.
    m_paymentLines->setLines(paymentLinesOf(profileData));
    maxGrandTotalDiscountAmount = profileData.maxGrandTotalDiscountAmount;
    maxGrandTotalDiscountPercentage = profileData.maxGrandTotalDiscountPercentage;
    emit detailsChanged();
}

void POSCustomerTransaction::setCustomer(POSCustomerPtr customer)
{
    // The customer is fixed once the transaction is recorded, and setting the same one again keeps
    // the label's time.
    if (customer == m_customer || isRecorded())
        return;
    m_customer = std::move(customer);
    // The customer must be set before this, as the name is read from it. The fixed locale gives
    // the same form in any language, such as 02:05:09 PM.
    m_label = currentCustomerName() + QStringLiteral(" / ")
              + QLocale(QLocale::English, QLocale::UnitedStates).toString(m_now().time(), QStringLiteral("hh:mm:ss AP"));
    emit customerChanged();
}

void POSCustomerTransaction::setState(POSTransactionsStatePtr state)
{
    // Emits on each call, even for the same state, unlike the setters that compare first.
    m_state = std::move(state);
    emit stateChanged();
}

void POSCustomerTransaction::setInCheckout(bool inCheckout)
{
    if (m_inCheckout == inCheckout)
        return;
    m_inCheckout = inCheckout;
    emit detailsChanged();
}

double POSCustomerTransaction::totalPaidAmount() const
{
    return round2(m_paymentLines->totalAmount());
}

double POSCustomerTransaction::totalUnpaidAmount() const
{
    return round2(m_cart->grandTotal() - totalPaidAmount());
}

double POSCustomerTransaction::remainingAmount() const
{
    // The unpaid amount with its sign turned: 120 paid on a total of 100 gives 20 here and -20
    // there.
    return round2(totalPaidAmount() - m_cart->grandTotal());
}

QString POSCustomerTransaction::currentCustomerName() const
{
    if (m_customer && m_customer->title && !m_customer->title->isEmpty())
        return *m_customer->title;
    return AppLocalizations::text(QStringLiteral("customer"));
}

QString POSCustomerTransaction::toString() const
{
    return QStringLiteral("Transaction ") + QString::number(reinterpret_cast<quintptr>(this), 16);
}

void POSContracting::set(std::optional<QString> contractor, std::optional<QString> contract)
{
    // Both values are compared together, so a change of both emits one signal.
    if (m_contractor == contractor && m_contract == contract)
        return;
    m_contractor = std::move(contractor);
    m_contract = std::move(contract);
    emit changed();
}

void POSCustomerTransaction::setSendNotice(const QString &notice)
{
    if (m_sendNotice == notice)
        return;
    m_sendNotice = notice;
    emit sendNoticeChanged();
}
