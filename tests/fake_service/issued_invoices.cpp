/*
 * Turns the sales recorded in m_sales into priced invoices and serves them through the invoice
 * search and details routes, ahead of what the routes' earlier handlers answer. Both routes go
 * through invoices(), which prices a sale when it first meets it and stores the result with its
 * number in m_issued, so later requests see the same invoice. m_mutex guards that map but is
 * released while pricing runs, since pricing a return asks back for its sale. Returnable
 * quantities are not stored: details works them out for each request from the returns held at that
 * moment.
 */
#include "issued_invoices.h"

#include "demo_listings.h"
#include "draft_invoice_desk.h"
#include "invoice_returns.h"
#include "served_catalogue.h"
#include "sync_ledger.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <variant>

namespace {

// Serves both as the route, with a "*" added, and as the length to cut off a request's path to get
// the invoice number, so the closing slash matters.
const QString kDetailsPrefix = QStringLiteral("/api/pos/invoice-details/");

// Gives an amount rounded to two decimals, not a number of cents: 12.346 becomes 12.35.
double inCents(double value)
{
    return std::round(value * 100) / 100;
}

QByteArray envelope(const QJsonValue &data)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), data},
                                     {QStringLiteral("errorMessage"), QJsonValue::Null},
                                     {QStringLiteral("message"), QJsonValue::Null},
                                     {QStringLiteral("validationErrors"), QJsonArray{}}})
        .toJson(QJsonDocument::Compact);
}

QByteArray notFound(const QString &invoiceId)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), QJsonValue::Null},
                                     {QStringLiteral("errorMessage"), QStringLiteral("Invoice %1 was not found").arg(invoiceId)},
                                     {QStringLiteral("validationErrors"), QJsonArray{}}})
        .toJson(QJsonDocument::Compact);
}

// A parameter that was not sent reads as empty text, which the filters take as no restriction and
// toInt turns into 0.
QString param(const FakeService::Request &request, const QString &key)
{
    const auto found = request.params.find(key);
    return found == request.params.end() ? QString() : found->second;
}

// The customer as an invoice's details show it, from the customers the service serves.
QJsonObject customerOf(const ServedCatalogue &catalogue, const QString &id)
{
    // An unknown customer still gets a name to show: its id stands in as the title.
    const QJsonObject served = catalogue.customer(id).value_or(QJsonObject{{QStringLiteral("title"), id}});
    QJsonObject customer{{QStringLiteral("id"), id}};
    // Inserting an undefined value removes the key, so a text the customer lacks is absent here,
    // while the numbers below fall back to 0 and the groups to empty objects.
    for (const char *key : {"title", "email", "nationalId", "phone", "profilePictureUrl", "notes"})
        customer.insert(QLatin1String(key), served.value(QLatin1String(key)));
    for (const char *key : {"totalUnpaid", "creditLimit"})
        customer.insert(QLatin1String(key), served.value(QLatin1String(key)).toDouble());
    for (const char *key : {"territory", "customerGroup", "customerType"})
        customer.insert(QLatin1String(key), served.value(QLatin1String(key)).toObject());
    return customer;
}

// The lines as sold: each sent line with the rate the service charged for it.
QJsonArray linesOf(const ServedCatalogue &catalogue, const QJsonObject &sale, const DraftInvoiceDesk::PricedSale &priced, bool synced)
{
    // Priced and sent lines are paired by position, so this relies on the pricing keeping the
    // order of the sent lines. The loop ends with the shorter of the two lists.
    const QJsonArray sent = sale.value(QStringLiteral("items")).toArray();
    // The list rate is the charged rate with the line's discount put back: 90 with a discount of
    // 10 gives 100. On a return the sign flips, so 90 with a discount of -10 also gives 100.
    const double sign = sale.value(QStringLiteral("isReturn")).toBool() ? -1 : 1;
    QJsonArray lines;
    for (size_t i = 0; i < priced.lines.size() && qsizetype(i) < sent.size(); ++i) {
        const DraftInvoiceDesk::PricedSale::Line &line = priced.lines[i];
        const QJsonObject sentLine = sent.at(qsizetype(i)).toObject();
        const QJsonObject item = catalogue.item(line.id).value_or(QJsonObject{});
        const QString sentUom = sentLine.value(QStringLiteral("uom")).toString();
        // The unit is the item's own for a synced sale or when the line sent none; a submitted
        // draft otherwise keeps the unit it sent.
        QJsonObject sold{{QStringLiteral("id"), line.id},
                         {QStringLiteral("title"), item.value(QStringLiteral("title"))},
                         {QStringLiteral("quantity"), line.quantity},
                         {QStringLiteral("rate"), line.rate},
                         {QStringLiteral("priceListRate"), line.rate + sign * sentLine.value(QStringLiteral("totalAppliedDiscountValue")).toDouble()},
                         {QStringLiteral("taxes"), catalogue.soldTaxes(item)},
                         {QStringLiteral("uom"), synced || sentUom.isEmpty() ? item.value(QStringLiteral("uom")).toString() : sentUom}};
        // Empty batch and serial numbers are left out; InvoiceReturns reads a missing one as empty
        // text, so the matching sees no difference.
        for (const char *key : {"batchNumber", "serialNumber"}) {
            if (const QString tracked = sentLine.value(QLatin1String(key)).toString(); !tracked.isEmpty())
                sold.insert(QLatin1String(key), tracked);
        }
        lines.append(sold);
    }
    return lines;
}

bool contains(const QJsonObject &row, const char *key, const QString &text)
{
    return text.isEmpty() || row.value(QLatin1String(key)).toString().contains(text, Qt::CaseInsensitive);
}

// Whether a listed invoice passes the search's text and filters; dates compare as yyyy-MM-dd texts.
bool matches(const QJsonObject &row, const FakeService::Request &request)
{
    const QString text = param(request, QStringLiteral("search"));
    const bool byText = text.isEmpty() || contains(row, "id", text) || contains(row, "localId", text)
        || contains(row, "customerName", text) || contains(row, "customerMobile", text);
    // Both ends of the range are included. Comparing as text works because the year comes first
    // and each part has a fixed width: "2024-02-10" sorts after "2024-01-31".
    const QString day = row.value(QStringLiteral("postingDate")).toString();
    const QString from = param(request, QStringLiteral("from"));
    const QString to = param(request, QStringLiteral("to"));
    return byText && contains(row, "id", param(request, QStringLiteral("invoiceNumber")))
        && contains(row, "customerName", param(request, QStringLiteral("customerName")))
        && contains(row, "customerMobile", param(request, QStringLiteral("customerMobile"))) && (from.isEmpty() || day >= from)
        && (to.isEmpty() || day <= to);
}

} // namespace

void IssuedInvoices::install(FakeService &service)
{
    const QString searchPath = QStringLiteral("/api/pos/invoices");
    // The earlier handler has to be fetched before handle puts the new one on the same route. It
    // may be empty, which search and asIssued check. The new handlers hold this object and the
    // service by reference, so both must outlive them.
    const FakeService::Handler served = service.handler(QStringLiteral("GET"), searchPath);
    service.handle(QStringLiteral("GET"), searchPath, [this, &service, served](const FakeService::Request &request) {
        return search(service, request, served);
    });
    const FakeService::Handler servedDetails = service.handler(QStringLiteral("GET"), kDetailsPrefix + QLatin1Char('*'));
    service.handle(QStringLiteral("GET"), kDetailsPrefix + QLatin1Char('*'), [this, &service, servedDetails](const FakeService::Request &request) {
        return details(service, request, servedDetails);
    });
}

FakeService::Response IssuedInvoices::search(const FakeService &service, const FakeService::Request &request,
                                             const FakeService::Handler &served)
{
    // Recorded sales and returns come first, newest first, followed by the rows of the earlier
    // handler in their own order; the two groups are not sorted together.
    QJsonArray rows;
    for (const Invoice &invoice : invoices(service, true))
        rows.append(invoice.row);
    if (served) {
        const FakeService::Response before = served(request);
        for (const QJsonValue row : QJsonDocument::fromJson(before.body)[QStringLiteral("data")][QStringLiteral("invoices")].toArray())
            rows.append(row);
    }
    // A missing, unreadable or negative offset starts at the first match.
    const int offset = std::max(0, param(request, QStringLiteral("offset")).toInt());
    // Without a readable count, all remaining matches are returned; a count of 0 is readable and
    // gives an empty page.
    bool hasCount = false;
    const int count = param(request, QStringLiteral("count")).toInt(&hasCount);
    QJsonArray page;
    int skipped = 0;
    for (const QJsonValue row : rows) {
        if (!matches(row.toObject(), request))
            continue;
        // Runs after the filter, so the offset counts matching rows only. With an offset of 2, the
        // first two matches are dropped and the third opens the page.
        if (skipped++ < offset)
            continue;
        if (hasCount && page.size() >= count)
            break;
        page.append(row);
    }
    return {200, envelope(QJsonObject{{QStringLiteral("invoices"), page}})};
}

FakeService::Response IssuedInvoices::details(const FakeService &service, const FakeService::Request &request,
                                              const FakeService::Handler &served)
{
    const QString id = request.path.mid(kDetailsPrefix.size());
    FakeService::Response response = asIssued(service, request, served);
    QJsonObject body = QJsonDocument::fromJson(response.body).object();
    QJsonObject data = body.value(QStringLiteral("data")).toObject();
    // An answer without an invoice in it has no lines to work on and goes back unchanged.
    if (response.status != 200 || data.isEmpty())
        return response;
    // Each line says what of it may still come back, after the returns the service holds against the invoice.
    InvoiceReturns returns(id, data);
    // The tally starts from the full sold quantities, so a returnableQuantity already in the
    // served lines has no influence and is overwritten below.
    for (const QJsonObject &held : m_sales.returnsAgainst(id))
        returns.count(held);
    data.insert(QStringLiteral("items"), returns.lines());
    body.insert(QStringLiteral("data"), data);
    response.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return response;
}

FakeService::Response IssuedInvoices::asIssued(const FakeService &service, const FakeService::Request &request,
                                               const FakeService::Handler &served)
{
    const QString id = request.path.mid(kDetailsPrefix.size());
    // Returns are left out of this pass: pricing a return asks for the details of its sale and
    // comes back here, so pricing returns again at this point could go round without end.
    for (const Invoice &invoice : invoices(service, false)) {
        if (invoice.details.value(QStringLiteral("invoiceId")).toString() == id)
            return {200, envelope(invoice.details)};
    }
    {
        // Finds returns too, once a search has priced and stored them. The block ends the lock
        // before the earlier handler is called.
        const std::lock_guard lock(m_mutex);
        for (const auto &[localId, invoice] : m_issued) {
            if (invoice.details.value(QStringLiteral("invoiceId")).toString() == id)
                return {200, envelope(invoice.details)};
        }
    }
    // A canned answer may give one invoice for every number asked: the others are not found.
    const FakeService::Response answer = served ? served(request) : FakeService::Response{404, {}};
    if (answer.status == 200 && QJsonDocument::fromJson(answer.body)[QStringLiteral("data")][QStringLiteral("invoiceId")].toString() == id)
        return answer;
    return {404, notFound(id)};
}

std::optional<QJsonObject> IssuedInvoices::asReturned(const FakeService &service, const QJsonObject &aReturn) const
{
    const QString invoiceId = aReturn.value(QStringLiteral("returnedInvoiceId")).toString();
    if (!aReturn.value(QStringLiteral("isReturn")).toBool() || invoiceId.isEmpty())
        return std::nullopt;
    // The details fetched here may already have held returns taken off, possibly including this
    // very one, so the lines are counted afresh below from the quantities sold.
    std::optional<QJsonObject> invoice = ServedCatalogue(service).invoice(invoiceId);
    if (!invoice)
        return std::nullopt;
    InvoiceReturns returns(invoiceId, *invoice);
    // Counts just the returns that stand before this one in the held list. With 5 sold and held
    // returns of 2 and then 1, the first is priced against 5 left and the second against 3. A
    // return that is not in the list is priced after all of them.
    for (const QJsonObject &held : m_sales.returnsAgainst(invoiceId)) {
        if (held.value(QStringLiteral("localId")) == aReturn.value(QStringLiteral("localId")))
            break;
        returns.count(held);
    }
    invoice->insert(QStringLiteral("items"), returns.lines());
    return invoice;
}

std::vector<IssuedInvoices::Invoice> IssuedInvoices::invoices(const FakeService &service, bool withReturns)
{
    std::vector<Invoice> found;
    for (const auto &[localId, body] : m_sales.recorded()) {
        const QJsonObject sale = QJsonDocument::fromJson(body).object();
        if (sale.value(QStringLiteral("isReturn")).toBool() && !withReturns)
            continue;
        {
            // The lock covers only the lookup, so it is free again when the pricing below asks for
            // details, which takes the same mutex.
            const std::lock_guard lock(m_mutex);
            if (const auto issued = m_issued.find(localId); issued != m_issued.end()) {
                found.push_back(issued->second);
                continue;
            }
        }
        // Priced without the lock: a return's pricing asks for its sale's details.
        std::optional<Invoice> invoice = priced(service, sale);
        // A sale that cannot be priced is left out of this result; nothing is stored for it, so
        // the next request tries again.
        if (!invoice)
            continue;
        const std::lock_guard lock(m_mutex);
        // Checked a second time because another request may have stored the same sale while the
        // lock was free. The first one stored wins, which keeps an invoice's number from changing.
        if (!m_issued.contains(localId)) {
            const QString given = sale.value(QStringLiteral("invoiceId")).toString();
            // Numbers follow the size of the map: the first entry gets INV-1001 and the next
            // INV-1002. Sales that bring their own invoiceId also count towards the size.
            const QString id = given.isEmpty() ? QStringLiteral("INV-%1").arg(1001 + m_issued.size()) : given;
            invoice->row.insert(QStringLiteral("id"), id);
            invoice->row.insert(QStringLiteral("localId"), localId);
            invoice->row.insert(QStringLiteral("pdf"), service.baseUrl() + DemoListings::documentsPath + id + QStringLiteral(".pdf"));
            // Must be the same id as in the row, since the details route finds an invoice by this
            // field.
            invoice->details.insert(QStringLiteral("invoiceId"), id);
            m_issued.emplace(localId, *invoice);
        }
        found.push_back(m_issued.at(localId));
    }
    // The timestamps are UTC texts in one ISO format, so comparing them as text puts the newest
    // first. Invoices with equal timestamps have no fixed order.
    std::ranges::sort(found, [](const Invoice &a, const Invoice &b) { return a.timestamp > b.timestamp; });
    return found;
}

std::optional<IssuedInvoices::Invoice> IssuedInvoices::priced(const FakeService &service, const QJsonObject &sale) const
{
    // A submitted draft carries isSubmit; a sale of the sync does not, and is priced as it was sent.
    const bool synced = !sale.contains(QStringLiteral("isSubmit"));
    // Stays empty for an ordinary sale; for a return it carries the sold invoice with what was
    // left before this return.
    std::optional<QJsonObject> returned = asReturned(service, sale);
    const std::variant<DraftInvoiceDesk::PricedSale, QString> result = synced ? DraftInvoiceDesk::priceSynced(service, sale, std::move(returned))
                                                                              : DraftInvoiceDesk::priceDraft(service, sale, std::move(returned));
    const auto *priced = std::get_if<DraftInvoiceDesk::PricedSale>(&result);
    if (!priced)
        return std::nullopt;

    const ServedCatalogue catalogue(service);
    const bool isReturn = sale.value(QStringLiteral("isReturn")).toBool();
    // Change handed back is not payment: 100 paid with 5 change on a total of 95 counts as 95 and
    // leaves nothing outstanding.
    double paid = -sale.value(QStringLiteral("changeAmount")).toDouble();
    for (const QJsonValue payment : sale.value(QStringLiteral("payments")).toArray())
        paid += payment[QStringLiteral("paidAmount")].toDouble();
    // Rounding to cents keeps a tiny binary remainder from marking a paid invoice as unpaid, and
    // overpayment shows as 0. A return never has an amount outstanding.
    const double outstanding = isReturn ? 0 : std::max(0.0, inCents(priced->grandTotal - paid));
    const QString status = isReturn ? QStringLiteral("Return") : outstanding > 0 ? QStringLiteral("Unpaid") : QStringLiteral("Paid");

    const QString timestamp = sale.value(QStringLiteral("timestamp")).toString();
    QDateTime at = QDateTime::fromString(timestamp, Qt::ISODateWithMs);
    // The posting date is the local day, so a sale at 23:30 UTC falls on the next day where the
    // clock is two hours ahead. A missing or unreadable timestamp takes the current time, which
    // then stays with the stored invoice.
    at = at.isValid() ? at.toLocalTime() : QDateTime::currentDateTime();
    const QString currency = sale.value(QStringLiteral("currency")).toString();
    const QString customerId = sale.value(QStringLiteral("customerId")).toString();
    const QJsonObject customer = customerOf(catalogue, customerId);
    const QString madeAt = at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));

    Invoice invoice;
    invoice.timestamp = at.toUTC().toString(Qt::ISODateWithMs);
    // The id, localId and pdf are still missing here; invoices() adds them when it stores the
    // invoice.
    invoice.row = {{QStringLiteral("status"), QJsonObject{{QStringLiteral("id"), status}, {QStringLiteral("title"), status}}},
                   {QStringLiteral("postingDate"), at.date().toString(Qt::ISODate)},
                   {QStringLiteral("grandTotal"), priced->grandTotal},
                   {QStringLiteral("currency"), currency},
                   {QStringLiteral("customer"), customerId},
                   {QStringLiteral("customerName"), customer.value(QStringLiteral("title"))},
                   {QStringLiteral("customerMobile"), customer.value(QStringLiteral("phone"))},
                   {QStringLiteral("modified"), madeAt},
                   {QStringLiteral("creation"), madeAt}};
    // InvoiceReturns later reads additionalDiscountPercent and the items back from this object to
    // share out the discount, so their names and meaning have to stay in step with it.
    invoice.details = {{QStringLiteral("grandTotal"), priced->grandTotal},
                       {QStringLiteral("additionalDiscountPercent"), priced->discountPercent},
                       {QStringLiteral("outstandingAmount"), outstanding},
                       {QStringLiteral("currency"), QJsonObject{{QStringLiteral("id"), currency}, {QStringLiteral("title"), currency}}},
                       {QStringLiteral("customer"), customer},
                       {QStringLiteral("items"), linesOf(catalogue, sale, *priced, synced)}};
    return invoice;
}
