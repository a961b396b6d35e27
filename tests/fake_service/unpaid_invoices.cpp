/*
 * Puts a wrapper around the sales-invoices listing that the service already has, so that its rows
 * show what is left after the allocations held by the payment entry ledger. Two closures share the
 * earlier handler: the new GET handler subtracts allocations from its answer, and the callback
 * given to the ledger reads the amounts before payment from it. The listing must therefore be
 * installed first. The ledger is held by reference and has to live as long as the handler can be
 * called.
 */
#include "unpaid_invoices.h"

#include "fake_service.h"
#include "payment_entry_ledger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace UnpaidInvoices {

namespace {

const QString kPath = QStringLiteral("/api/listing/sales-invoices");
const QString kOutstanding = QStringLiteral("outstanding");

// The listed rows of an answer of the listing.
QJsonArray rowsOf(const FakeService::Response &answer)
{
    // A body that is not a JSON object yields an empty array here, since indexing a missing value
    // gives Undefined rather than failing.
    return QJsonDocument::fromJson(answer.body)[QStringLiteral("data")][QStringLiteral("items")].toArray();
}

// The row's outstanding property and where it stands; -1 when it has none.
qsizetype outstandingAt(const QJsonArray &properties)
{
    for (qsizetype at = 0; at < properties.size(); ++at) {
        if (properties.at(at)[QStringLiteral("id")].toString() == kOutstanding)
            return at;
    }
    return -1;
}

// The row owing `left`: the shown amount keeps what followed the number (its currency).
QJsonObject owing(QJsonObject row, double left)
{
    QJsonArray properties = row.value(QStringLiteral("data")).toArray();
    const qsizetype at = outstandingAt(properties);
    // `at` is used unchecked, so the caller must have found the property first. The JSON
    // containers hand out copies, which is why the changed property is put back into the array and
    // the array back into the row.
    QJsonObject property = properties.at(at).toObject();
    const QString before = property.value(QStringLiteral("value")).toString();
    const QString shown = property.value(QStringLiteral("displayValue")).toString();
    const QString number = QString::number(left, 'f', 2);
    property.insert(QStringLiteral("value"), number);
    // With value "62.50", shown "62.50 EGP" and 42.5 left, the cut after five characters keeps "
    // EGP" and gives "42.50 EGP". A shown text that does not begin with the old value is replaced
    // by the bare number.
    property.insert(QStringLiteral("displayValue"), shown.startsWith(before) ? number + shown.mid(before.size()) : number);
    properties[at] = property;
    row.insert(QStringLiteral("data"), properties);
    return row;
}

} // namespace

void install(FakeService &service, PaymentEntryLedger &entries)
{
    // Fetched before the route is taken over, because a lookup made later, inside the new handler,
    // would find that handler itself. With no earlier listing, neither the route nor the ledger's
    // callback is set.
    const FakeService::Handler listed = service.handler(QStringLiteral("GET"), kPath);
    if (!listed)
        return;
    service.handle(QStringLiteral("GET"), kPath, [listed, &entries](const FakeService::Request &request) {
        const FakeService::Response answer = listed(request);
        if (answer.status != 200)
            return answer;
        const std::map<QString, double> allocated = entries.allocated();
        // A payment entry asks for a customer's unpaid invoices by its mode.
        const bool unpaidOnly = request.params.contains(QStringLiteral("mode"));
        QJsonArray rows;
        for (const QJsonValue value : rowsOf(answer)) {
            QJsonObject row = value.toObject();
            const qsizetype at = outstandingAt(row.value(QStringLiteral("data")).toArray());
            if (at >= 0) {
                const auto paid = allocated.find(row.value(QStringLiteral("id")).toString());
                const double left = row[QStringLiteral("data")][at][QStringLiteral("value")].toString().toDouble()
                    - (paid == allocated.end() ? 0.0 : paid->second);
                // Amounts are doubles, so nothing left means less than half a cent either way. The
                // filter runs after the earlier handler has cut its page, so a page of unpaid
                // invoices can hold fewer rows than were asked for.
                if (unpaidOnly && std::abs(left) < 0.005)
                    continue;
                row = owing(row, left);
            }
            rows.append(row);
        }
        return answer.withData([&rows](QJsonObject &data) { data.insert(QStringLiteral("items"), rows); });
    });
    // This amount has no allocations taken off, as it comes from the earlier handler. The search
    // text may match other invoices too, hence the exact comparison of ids; an invoice not among
    // the first 100 matches gives no amount.
    entries.setOwed([listed](const QString &invoiceId) -> std::optional<double> {
        FakeService::Request asked;
        asked.method = QStringLiteral("GET");
        asked.path = asked.target = kPath;
        asked.params = {{QStringLiteral("q"), invoiceId}, {QStringLiteral("offset"), QStringLiteral("0")}, {QStringLiteral("count"), QStringLiteral("100")}};
        for (const QJsonValue row : rowsOf(listed(asked))) {
            const qsizetype at = outstandingAt(row[QStringLiteral("data")].toArray());
            if (row[QStringLiteral("id")].toString() == invoiceId && at >= 0)
                return row[QStringLiteral("data")][at][QStringLiteral("value")].toString().toDouble();
        }
        return std::nullopt;
    });
}

} // namespace UnpaidInvoices
