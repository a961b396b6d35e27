/*
 * Turns a sale into one map of named entries, with payments and items as lists of smaller maps.
 * Amounts pass through asFixed() first, while the quantity stays a number and the conditions stay
 * flags, so an entry's kind decides how a template writes it or whether its section shows. The
 * `json` and `tlv` functions sit in the same map and can therefore resolve the other names from
 * inside their sections.
 */
#include "receipt_values.h"

#include "app_localizations.h"
#include "date_time_helper.h"
#include "pos_v3/helpers/json_builder.h"
#include "pos_v3/helpers/tlv_builder.h"
#include "pos_v3/models/as_fixed_str.h"
#include "pos_v3/models/pos_customer.h"
#include "pos_v3/models/pos_transaction.h"

#include <algorithm>

namespace {

const QString kTimePattern = QStringLiteral("EEE, d MMM yyyy '@' h:mm a");

TemplateValue paymentValues(const POSPayment &payment)
{
    // The flag lets a template leave out payments without money: 12.5 shows a has_amount section,
    // 0 hides it.
    return TemplateValue::Map{
        {QStringLiteral("payment_method"), payment.paymentMethod.id},
        {QStringLiteral("paid_amount"), asFixed(payment.paidAmount)},
        {QStringLiteral("has_amount"), payment.paidAmount > 0},
    };
}

TemplateValue lineValues(const ReceiptCartLine &line)
{
    // The quantity is written by numberText(), so 2 prints as 2.0 and 1.5 as 1.5. Two amounts
    // appear under two names each: lineTotal as unit_total_price and line_total, lineTaxedTotal as
    // line_taxed_total and line_grand_total. Change both names of a pair together.
    return TemplateValue::Map{
        {QStringLiteral("id"), line.id},
        {QStringLiteral("title"), line.title},
        {QStringLiteral("qty"), line.enteredQuantity},
        {QStringLiteral("unit_untaxed_price"), asFixed(line.netRate)},
        {QStringLiteral("unit_price"), asFixed(line.enteredRate)},
        {QStringLiteral("unit_discount_value"), asFixed(line.enteredDiscountValue)},
        {QStringLiteral("unit_tax_percent"), asFixed(line.taxPercent)},
        // A line amount, printed under a per-unit name by existing templates.
        {QStringLiteral("unit_total_price"), asFixed(line.lineTotal)},
        {QStringLiteral("line_untaxed_price"), asFixed(line.lineNet)},
        {QStringLiteral("line_tax_value"), asFixed(line.lineTaxValue)},
        {QStringLiteral("line_total"), asFixed(line.lineTotal)},
        {QStringLiteral("line_taxed_total"), asFixed(line.lineTaxedTotal)},
        {QStringLiteral("line_discount_value"), asFixed(line.lineDiscountValue)},
        {QStringLiteral("line_grand_total"), asFixed(line.lineTaxedTotal)},
    };
}

// Keeps the order of the items, so items.0 in a template is the cart's first line. No items give
// an empty list, which hides its section.
template<typename Item, typename Convert>
TemplateValue listOf(const QList<Item> &items, Convert convert)
{
    TemplateValue::List list;
    list.reserve(std::size_t(items.size()));
    std::ranges::transform(items, std::back_inserter(list), convert);
    return list;
}

} // namespace

TemplateValue ReceiptValues::build(const QString &userFullName, const ReceiptCart &cart, const POSCustomer &customer, bool isOffline,
                                   const POSTransaction &transaction)
{
    const QDateTime &timestamp = transaction.timestamp;
    // True as soon as one payment is above zero: amounts of 0 and 5 give true, while 0 alone or no
    // payments give false.
    const bool hasPayment = std::ranges::any_of(transaction.payments, [](const POSPayment &payment) { return payment.paidAmount > 0; });
    // Templates refer to these keys by text, so a renamed key silently prints nothing in a
    // template that still uses the old one. Keys must be unique, as a lookup takes the first
    // match. The UTC time ends in Z and the local one carries no offset: a sale at 10:00 UTC on a
    // device at UTC+3 gives 10:00:00.000Z and 13:00:00.000.
    return TemplateValue::Map{
        {QStringLiteral("json"), JSONBuilder::buildJSON()},
        {QStringLiteral("tlv"), TLVBuilder::buildTLV()},
        {QStringLiteral("pos_transaction_id"), transaction.posTransactionId},
        {QStringLiteral("server_transaction_id"), transaction.serverTransactionId},
        {QStringLiteral("transaction_type"), transactionTypeText(transaction.transactionType)},
        {QStringLiteral("has_return_invoice"), transaction.returnedInvoiceId.has_value()},
        {QStringLiteral("returned_invoice_id"), transaction.returnedInvoiceId},
        {QStringLiteral("user_id"), transaction.userId},
        {QStringLiteral("user_full_name"), userFullName},
        {QStringLiteral("device_id"), transaction.deviceId},
        {QStringLiteral("net_total"), asFixed(cart.netTotal)},
        {QStringLiteral("total_discount_value"), asFixed(transaction.grandTotalDiscountValue)},
        {QStringLiteral("total_tax"), asFixed(cart.totalTaxes)},
        {QStringLiteral("taxed_total"), asFixed(cart.total)},
        {QStringLiteral("grand_total"), asFixed(cart.grandTotal)},
        {QStringLiteral("timestamp_utc"), timestamp.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("timestamp_local"), timestamp.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"))},
        {QStringLiteral("time"), DateTimeHelper::formatDate(timestamp.toLocalTime(), kTimePattern, false)},
        {QStringLiteral("customer_name"), customer.title},
        {QStringLiteral("customer_phone"), customer.phone},
        {QStringLiteral("change_amount"), asFixed(transaction.changeAmount)},
        {QStringLiteral("balance_before"), asFixed(transaction.balanceBefore)},
        {QStringLiteral("balance_after"), asFixed(transaction.balanceAfter)},
        {QStringLiteral("has_payment"), hasPayment},
        {QStringLiteral("payments"), listOf(transaction.payments, paymentValues)},
        {QStringLiteral("items"), listOf(cart.lines, lineValues)},
        {QStringLiteral("is_offline"), isOffline},
    };
}

QString ReceiptValues::transactionTypeText(const QString &transactionType)
{
    // Only the lookup key is lower-cased: "Sales" is looked up as "sales" but printed with its
    // capital.
    const std::optional<QString> arabic = AppLocalizations::valueOfLang(transactionType.toLower());
    return arabic ? transactionType + QStringLiteral(" - ") + *arabic : transactionType;
}
