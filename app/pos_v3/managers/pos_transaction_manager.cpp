/*
 * Turns a cart and its sale fields into a draft invoice request, sends it, and turns the service's
 * reply back into cart lines and totals. Outgoing, buildDraftRequest collects the lines and
 * payments and sendDraft fills in a missing device id and time before the client posts it.
 * Incoming, pricedLine rebuilds each line from the stored item and the reply, and applyPricedCart
 * puts the lines into the cart with the service's own totals. The conversions are static and
 * depend on their arguments alone.
 */
#include "pos_transaction_manager.h"

#include "controls/device_helper.h"
#include "pos_v3/database/pos_timestamp.h"
#include "pos_v3/models/as_fixed_str.h"

// m_client is built from m_logger, so m_logger must stay declared before it in the class.
POSTransactionManager::POSTransactionManager(const AppModel &appModel, POSSessionPtr session)
    : m_session(std::move(session)), m_client(m_logger, appModel)
{
}

ValidateTransactionInputModel POSTransactionManager::buildDraftRequest(const DraftSale &sale, const POSCart &cart,
                                                                       const DraftOptions &options)
{
    ValidateTransactionInputModel request;
    request.items = draftItems(cart);
    double paid = 0;
    for (const LocalizedObject &line : sale.paymentLines) {
        paid += line.amount;
        request.payments << ValidateTransactionPaymentInputModel{line.id.value_or(QString()), round2(line.amount)};
    }
    // The change is worked out from the unrounded sum and fixed once at the end. Payments of 30
    // and 20 against a total of 43.5 give 6.5; a payment of 40 gives -3.5, so an underpaid sale
    // carries a negative change.
    request.changeAmount = asFixed(paid - cart.grandTotal()).toDouble();
    request.bypassGrandTotalDiscountValidations = options.bypassGrandTotalDiscountValidations;
    // The percentage goes out exactly as the cart holds it; the discount's money value below is
    // rounded.
    request.grandTotalDiscountPercentage = cart.discountPercent();
    request.grandTotalDiscountValue = round2(cart.discountValue());
    request.returnedInvoiceId = sale.isReturn ? options.invoiceId : std::nullopt;
    request.localId = options.localId;
    request.invoiceId = sale.serverInvoiceId;
    request.openShiftId = sale.openShiftId;
    request.currency = sale.currencyId;
    request.customerId = sale.customerId;
    request.isReturn = sale.isReturn;
    request.isSubmit = sale.isSubmit;
    return request;
}

CartLinePtr POSTransactionManager::pricedLine(const POSItemCartOutputModel &reply, POSItem item, QList<CartLineTax> taxes,
                                              const LocalizedObject &currency, int lineNumber, CartLine::Options options)
{
    // Cleared before fromItem reads the item, so the line is built without add-ons. `item` is this
    // function's own copy, and the caller's keeps them.
    item.addons.clear();
    options.batchCode = reply.batchNumber;
    options.serialNumber = reply.serialNumber;
    CartLinePtr line = CartLine::fromItem(std::move(taxes), currency, item, lineNumber, std::move(options));
    line->maxAllowedDiscountPercent = reply.maxDiscountPercent;
    // From here the reply's unit, quantity, rates and discount replace what fromItem made of the
    // stored item.
    line->setSelectedUOM(reply.unitOfMeasurement);
    line->setEnteredQuantity(reply.quantity);
    line->setEnteredRate(reply.rate);
    line->setPriceRate(reply.priceListRate);
    line->setEnteredDiscountValue(reply.discountAmount);
    line->serialNumber = reply.serialNumber;
    line->batchNumber = reply.batchNumber;
    // The service has seen this line: cancelling its editor must not drop it.
    line->isUnconfirmed = false;
    return line;
}

void POSTransactionManager::applyPricedCart(POSCart &cart, const QList<CartLinePtr> &lines, const POSDraftInvoiceOutputModel &draft)
{
    // The totals go in last, after the lines and the discount they were worked out for. They are
    // taken from the reply, not summed from the lines.
    cart.replaceLines(lines);
    cart.setDiscountPercent(draft.additionalDiscountPercent);
    // The reply lists its taxes singly and the cart takes one sum: 1.5 and 0.75 become 2.25.
    double taxes = 0;
    for (const POSTaxOutputModel &tax : draft.taxes)
        taxes += tax.amount;
    cart.setServerTotals({draft.netTotal, draft.itemsTotal, draft.grandTotal, taxes});
}

QList<POSItemCartInputModel> POSTransactionManager::draftItems(const POSCart &cart)
{
    QList<POSItemCartInputModel> items;
    // The braces fill the model by position, so the order here must follow its fields. A line
    // without an id is sent with an empty one, and the quantity is not rounded, unlike the price
    // and the discount.
    for (const CartLinePtr &line : cart.lines())
        items << POSItemCartInputModel{line->id.value_or(QString()), line->enteredQuantity(), line->lineNumber,
                                       round2(line->priceRate()), round2(line->enteredDiscountValue()),
                                       line->serialNumber, line->batchNumber, line->selectedUOM()};
    return items;
}

// Deliberately not a coroutine: the request is built during the call and sendDraft owns it from
// then on. With a co_await in this body, `sale` and `cart` would be references that must outlive
// the suspension.
QCoro::Task<ApiResult<POSDraftInvoiceOutputModel>> POSTransactionManager::validateTransaction(const DraftSale &sale,
                                                                                             const POSCart &cart,
                                                                                             DraftOptions options)
{
    // Built before anything is awaited, while the cart is certainly alive.
    return sendDraft(m_client, buildDraftRequest(sale, cart, options));
}

QCoro::Task<ApiResult<POSDraftInvoiceOutputModel>> POSTransactionManager::sendDraftRequest(ValidateTransactionInputModel request)
{
    return sendDraft(m_client, std::move(request));
}

// Both parameters are taken by value, so the send does not depend on the manager or the caller's
// request staying alive.
QCoro::Task<ApiResult<POSDraftInvoiceOutputModel>> POSTransactionManager::sendDraft(POSClient client,
                                                                              ValidateTransactionInputModel request)
{
    // A recorded sale goes every time as it went first, with its own device and time.
    if (request.deviceId.isEmpty())
        request.deviceId = co_await DeviceHelper::getDeviceId();
    // Filled in on this copy only and not handed back. A caller that must repeat a request
    // unchanged has to set the device id and the time before sending.
    if (request.timestamp.isEmpty())
        request.timestamp = POSTimestamp::nowUtcText();
    co_return co_await client.createDraftInvoice(std::move(request));
}
