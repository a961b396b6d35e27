/*
 * Turns a found invoice into the variant map that a card in the invoice list is drawn from.
 * Optional texts and the posting date pass through small helpers first, so a missing or unreadable
 * value still gives the card something to show. The result holds plain values and keeps no
 * reference to the invoice.
 */
#include "pos_v3/invoices/invoice_card_fields.h"

#include "app_localizations.h"
#include "date_time_helper.h"
#include "pos_v3/models/as_fixed_str.h"
#include "string_extensions.h"

#include <QDateTime>

namespace {

// An absent value and an empty string are treated alike, so the card does not show a blank field.
QString orNotAvailable(const std::optional<QString> &value)
{
    return value && !value->isEmpty() ? *value : AppLocalizations::text(QStringLiteral("NA"));
}

QString postingDateText(const QString &postingDate)
{
    // Text that is not an ISO date is shown as it came. A time with an offset is moved to local
    // time before formatting, so 2024-03-01T22:30:00Z becomes 2 March where the clock is three
    // hours ahead of UTC.
    QDateTime date = QDateTime::fromString(postingDate, Qt::ISODateWithMs);
    if (!date.isValid())
        return postingDate;
    return DateTimeHelper::formatDate(date.toLocalTime(), QStringLiteral("EEE, d MMM yyyy"));
}

} // namespace

namespace InvoiceCardFields {

// The match is exact and case-sensitive: "paid" would fall through to the last colour.
QString statusColor(const QString &statusId)
{
    if (statusId == QLatin1String("Paid"))
        return QStringLiteral("#00BC35");
    if (statusId == QLatin1String("Overdue"))
        return QStringLiteral("#FF2650");
    return QStringLiteral("#F9AD42");
}

QVariantMap of(const InvoiceOut &invoice)
{
    // The fields are a list because a QVariantMap sorts by key and would lose the display order.
    return {
        {QStringLiteral("id"), invoice.id},
        {QStringLiteral("statusTitle"), invoice.status.title},
        {QStringLiteral("statusColor"), statusColor(invoice.status.id)},
        {QStringLiteral("isReturn"), invoice.status.id == QLatin1String("Return")},
        {QStringLiteral("pdf"), invoice.pdf},
        {QStringLiteral("fields"),
         QVariantList{
             QVariantMap{{QStringLiteral("title"), AppLocalizations::text(QStringLiteral("invoice_number"))}, {QStringLiteral("value"), invoice.id}},
             QVariantMap{{QStringLiteral("title"), AppLocalizations::text(QStringLiteral("local_id"))},
                         {QStringLiteral("value"), orNotAvailable(invoice.localId)}},
             QVariantMap{{QStringLiteral("title"), AppLocalizations::text(QStringLiteral("posting_date"))},
                         {QStringLiteral("value"), postingDateText(invoice.postingDate)}},
             QVariantMap{{QStringLiteral("title"), AppLocalizations::text(QStringLiteral("customer_name"))},
                         {QStringLiteral("value"), orNotAvailable(invoice.customerName)}},
             QVariantMap{{QStringLiteral("title"), AppLocalizations::text(QStringLiteral("customer_mobile"))},
                         {QStringLiteral("value"), orNotAvailable(invoice.customerMobile)}},
             QVariantMap{{QStringLiteral("title"), AppLocalizations::text(QStringLiteral("grand_total"))},
                         {QStringLiteral("value"), StringExtensions::signFirst(asFixed(invoice.grandTotal)) + QLatin1Char(' ') + invoice.currency}},
         }},
    };
}

} // namespace InvoiceCardFields
