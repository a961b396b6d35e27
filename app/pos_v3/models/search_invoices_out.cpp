/*
 * Turns the answer of an invoice search into typed records, reading each entry of the "invoices"
 * list with InvoiceOut::fromJson. Some fields are read for checking alone and their values
 * dropped.
 */
#include "pos_v3/models/search_invoices_out.h"

#include "call_failures.h"

#include <QDateTime>

namespace {

void requireDateTime(const JsonReader &json, const QString &key)
{
    // QDateTime reports unreadable text by being invalid and not by throwing, hence the explicit
    // test.
    if (!QDateTime::fromString(json.text(key), Qt::ISODateWithMs).isValid())
        throw TypeException(QStringLiteral("%1.%2 must be an ISO-8601 date-time").arg(json.record(), key));
}

} // namespace

InvoiceOut InvoiceOut::fromJson(const JsonReader &json)
{
    InvoiceOut invoice;
    invoice.id = json.text(QStringLiteral("id"));
    invoice.localId = json.optionalText(QStringLiteral("localId"));
    const JsonReader status = json.object(QStringLiteral("status"));
    invoice.status = {status.text(QStringLiteral("id")), status.text(QStringLiteral("title"))};
    // Kept as the text received; its date format is not checked here, unlike the two date-times
    // below.
    invoice.postingDate = json.text(QStringLiteral("postingDate"));
    invoice.grandTotal = json.number(QStringLiteral("grandTotal"));
    invoice.currency = json.text(QStringLiteral("currency"));
    (void)json.text(QStringLiteral("customer"));
    invoice.customerName = json.text(QStringLiteral("customerName"));
    invoice.customerMobile = json.optionalText(QStringLiteral("customerMobile"));
    requireDateTime(json, QStringLiteral("modified"));
    requireDateTime(json, QStringLiteral("creation"));
    invoice.pdf = json.text(QStringLiteral("pdf"));
    return invoice;
}

SearchInvoicesOut SearchInvoicesOut::fromJson(const JsonReader &json)
{
    return {json.list(QStringLiteral("invoices"), InvoiceOut::fromJson)};
}
