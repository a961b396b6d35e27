/*
 * Keeps two views of one posted invoice: a cart that the cashier edits, and separate copies of the
 * invoice's lines that stay at their loaded quantities as the ceiling. Later stages are built from
 * an earlier one and share its cart and payment lines, so edits carry over without copying.
 */
#include "pos_v3/invoices/pos_return_invoice_state.h"

#include "pos_v3/invoices/return_discount.h"

#include <algorithm>
#include <iterator>

namespace {

QList<CartLinePtr> copiesOf(const QList<CartLinePtr> &lines)
{
    QList<CartLinePtr> copies;
    for (const CartLinePtr &line : lines) {
        CartLine::Options options;
        options.batchCode = line->batchNumber;
        options.serialNumber = line->serialNumber;
        // Unit, quantity, rates and the earlier returned amount are carried over one by one; a
        // value left out here would be missing from the ceiling lines.
        CartLinePtr copy = CartLine::fromItem(line->lineTaxes, line->currency, *line, line->lineNumber, options);
        copy->setSelectedUOM(line->selectedUOM());
        copy->setEnteredQuantity(line->enteredQuantity());
        copy->setEnteredRate(line->enteredRate());
        copy->setPriceRate(line->priceRate());
        copy->returnedBefore = line->returnedBefore;
        copies << copy;
    }
    return copies;
}

// The lines with something left to return.
QList<CartLinePtr> returnable(const QList<CartLinePtr> &lines)
{
    QList<CartLinePtr> left;
    std::ranges::copy_if(lines, std::back_inserter(left), [](const CartLinePtr &line) { return line->enteredQuantity() > 0; });
    return left;
}

} // namespace

// Members initialise in declaration order, so the copies and the cart read the already filled
// m_invoice, not the moved-from parameter.
POSReturnInvoiceLoadedState::POSReturnInvoiceLoadedState(POSInvoice invoice, std::shared_ptr<const POSProfileData> profileData,
                                                         POSPaymentLinesPtr paymentLines)
    : m_invoice(std::move(invoice)), m_invoiceLines(copiesOf(m_invoice.items)), m_profileData(std::move(profileData)),
      // The invoice's percent, not its amount: the discount follows the lines as they are lowered or removed.
      m_cart(std::make_shared<POSCart>(returnable(m_invoice.items), m_invoice.additionalDiscountPercent)),
      m_paymentLines(std::move(paymentLines))
{
    // The rule owns its ReturnDiscount and captures no state, because the shared cart can outlive
    // this stage.
    m_cart->setDiscountRule([discount = ReturnDiscount(m_invoiceLines, m_invoice.additionalDiscountPercent)](const QList<CartLinePtr> &lines) {
        return discount.of(lines);
    });
}

// The payment selection is not taken over: the new stage starts with its own.
POSReturnInvoiceLoadedState::POSReturnInvoiceLoadedState(const POSReturnInvoiceLoadedState &source)
    : POSTransactionsInitialState(), m_invoice(source.m_invoice), m_invoiceLines(source.m_invoiceLines),
      m_profileData(source.m_profileData), m_cart(source.m_cart), m_paymentLines(source.m_paymentLines)
{
}

bool POSReturnInvoiceLoadedState::isWhollyReturned() const
{
    return !m_invoiceLines.isEmpty() && returnable(m_invoiceLines).isEmpty();
}

// With a cart of 120, an invoice of 100 and 30 still owed, the refund is 100 - 30 = 70.
double POSReturnInvoiceLoadedState::outstandingAmount() const
{
    // A return's grand total reckoned from its lines may pass what the invoice came to; the refund may not.
    return std::min(m_cart->grandTotal(), m_invoice.grandTotal) - m_invoice.outstandingAmount;
}
