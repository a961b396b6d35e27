/*
 * Looks up items, prices, taxes, customers and invoices by putting GET requests to the service
 * object directly and reading the JSON it answers. Items, prices and the profile are read once on
 * construction, so an instance does not see later changes to them; customers and invoices are
 * asked for at each call. The service is held by reference and must outlive the instance.
 */
#include "served_catalogue.h"

#include <QJsonDocument>
#include <QUrlQuery>


namespace {

// The "data" of one page the service serves at `path`, empty when it serves none.
QJsonObject servedPage(const FakeService &service, const QString &path, const QString &page = {})
{
    FakeService::Request request;
    request.method = QStringLiteral("GET");
    request.path = path;
    // The page is given in the target, the query and the params alike, so a handler finds it
    // whichever it reads.
    request.target = path;
    if (!page.isEmpty()) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("page"), page);
        request.query = query.toString(QUrl::FullyEncoded);
        request.target += QLatin1Char('?') + request.query;
        request.params.emplace(QStringLiteral("page"), page);
    }
    const std::optional<FakeService::Response> response = service.answer(request);
    if (!response || response->status != 200)
        return {};
    return QJsonDocument::fromJson(response->body).object().value(QStringLiteral("data")).toObject();
}

// Every row of `list` over the pages the service serves at `path`, as the client follows them.
QJsonArray servedRows(const FakeService &service, const QString &path, const QString &list)
{
    QJsonArray rows;
    QString page;
    // A bound, in case a test serves pages that never end, above the pages of a generated catalogue
    // of a few hundred thousand items.
    for (int pages = 0; pages < 1000; ++pages) {
        const QJsonObject data = servedPage(service, path, page);
        for (const QJsonValue row : data.value(list).toArray())
            rows.append(row);
        page = data.value(QStringLiteral("nextPage")).toString();
        // A page that fails comes back as an empty object, whose numLeft reads as 0, so the walk
        // ends with the rows gathered so far.
        if (data.value(QStringLiteral("numLeft")).toDouble() <= 0 || page.isEmpty())
            break;
    }
    return rows;
}

// A missing key gives an empty string, which the price lookup relies on to tell rows without a
// batch or unit.
QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

} // namespace

ServedCatalogue::ServedCatalogue(const FakeService &service)
    : m_service(service), m_prices(servedRows(service, QStringLiteral("/api/pos/masterdata/item-prices"), QStringLiteral("itemPrices"))),
      m_profile(servedPage(service, QStringLiteral("/api/pos/masterdata")))
{
    // If two rows share an id, the first one listed is kept.
    for (const QJsonValue row : servedRows(service, QStringLiteral("/api/pos/masterdata/items"), QStringLiteral("items")))
        m_items.emplace(text(row.toObject(), "id"), row.toObject());
}

std::optional<QJsonObject> ServedCatalogue::item(const QString &code) const
{
    const auto found = m_items.find(code);
    if (found == m_items.end())
        return std::nullopt;
    return found->second;
}

// The item's own unit is 1 without a look at its uoms; a box listed with conversionFactor 12 gives
// 12.
std::optional<double> ServedCatalogue::unitFactor(const QJsonObject &item, const QString &uom)
{
    if (uom == text(item, "uom"))
        return 1.0;
    for (const QJsonValue unit : item.value(QStringLiteral("uoms")).toArray()) {
        if (text(unit.toObject(), "id") == uom)
            return unit.toObject().value(QStringLiteral("conversionFactor")).toDouble();
    }
    return std::nullopt;
}

// Take a piece as the stock unit and a box of 12. A piece price of 2 gives 24 for a box, but a box
// price of 20 wins over that. For a batch with its own piece price of 1.5, the box costs 18, ahead
// of the general box price.
double ServedCatalogue::listPrice(const QJsonObject &item, const QString &uom, double factor, const QString &batch) const
{
    const QString code = text(item, "id");
    const QString stockUnit = text(item, "uom");
    // A price for this very batch first: in this unit, else in the stock unit times the unit's size,
    // as the till reckons a batch's price. Then a price for the unit, then the stock unit's price
    // times the unit's size.
    std::optional<double> forBatch;
    std::optional<double> forUnit;
    std::optional<double> forStockUnit;
    for (const QJsonValue value : m_prices) {
        const QJsonObject row = value.toObject();
        if (text(row, "itemCode") != code)
            continue;
        const QString rowBatch = text(row, "batchNumber");
        const QString rowUnit = text(row, "uom");
        const double rate = row.value(QStringLiteral("priceListRate")).toDouble();
        const bool inStockUnit = rowUnit.isEmpty() || rowUnit == stockUnit;
        if (!batch.isEmpty() && rowBatch == batch) {
            // Nothing outranks the batch's price in the asked unit, so it returns at once; the
            // weaker matches wait until all rows are seen.
            if (rowUnit == uom)
                return rate;
            if (inStockUnit && !forBatch)
                forBatch = rate * factor;
        }
        // A row for a batch must not set the general price, whether it is another batch or this
        // one in some other unit.
        if (!rowBatch.isEmpty())
            continue;
        if (rowUnit == uom && !forUnit)
            forUnit = rate;
        if (inStockUnit && !forStockUnit)
            forStockUnit = rate;
    }
    if (forBatch)
        return *forBatch;
    if (forUnit)
        return *forUnit;
    // Without any matching row the item's own priceListRate stands in as the stock unit's price,
    // so it is multiplied by the factor too.
    return forStockUnit.value_or(item.value(QStringLiteral("priceListRate")).toDouble()) * factor;
}

std::optional<QJsonObject> ServedCatalogue::invoice(const QString &invoiceId) const
{
    QJsonObject details = servedPage(m_service, QStringLiteral("/api/pos/invoice-details/") + invoiceId);
    // A canned answer may give one invoice for every number asked.
    if (details.value(QStringLiteral("invoiceId")).toString() != invoiceId)
        return std::nullopt;
    return details;
}

// The item's own entry replaces only the rate; whether it is included still comes from the
// profile. With 15 in the profile and 5 on the item, the result is 5 with the profile's flag.
std::pair<double, bool> ServedCatalogue::taxTerms(const QJsonObject &tax, const QJsonObject &item)
{
    const QString id = text(tax, "id");
    const bool included = tax.value(QStringLiteral("isIncluded")).toBool();
    for (const QJsonValue own : item.value(QStringLiteral("taxes")).toArray()) {
        if (text(own.toObject(), "id") == id)
            return {own.toObject().value(QStringLiteral("rate")).toDouble(), included};
    }
    return {tax.value(QStringLiteral("rate")).toDouble(), included};
}

QJsonArray ServedCatalogue::soldTaxes(const QJsonObject &item) const
{
    QJsonArray taxes;
    // The profile's list decides which taxes appear, so a tax found only on the item is left out.
    for (const QJsonValue value : m_profile.value(QStringLiteral("taxes")).toArray()) {
        const QJsonObject tax = value.toObject();
        const auto [percent, included] = taxTerms(tax, item);
        taxes.append(QJsonObject{{QStringLiteral("id"), tax.value(QStringLiteral("id"))},
                                 {QStringLiteral("title"), tax.value(QStringLiteral("title"))},
                                 {QStringLiteral("taxPercent"), percent},
                                 {QStringLiteral("taxIncluded"), included}});
    }
    return taxes;
}

std::optional<QJsonObject> ServedCatalogue::customer(const QString &id) const
{
    // This walks all the customer pages on each call before searching them.
    for (const QJsonValue row : servedRows(m_service, QStringLiteral("/api/pos/masterdata/customers"), QStringLiteral("customers"))) {
        if (text(row.toObject(), "id") == id)
            return row.toObject();
    }
    return std::nullopt;
}

bool ServedCatalogue::hasBatch(const QString &itemCode, const QString &batch) const
{
    return listed(QStringLiteral("batches"), QStringLiteral("batchId"), itemCode, batch);
}

bool ServedCatalogue::hasSerial(const QString &itemCode, const QString &serial) const
{
    return listed(QStringLiteral("serials"), QStringLiteral("serialNumber"), itemCode, serial);
}

// Both the value and the item code must match, so a batch number that two items share counts only
// for the items it is listed under.
bool ServedCatalogue::listed(const QString &list, const QString &key, const QString &itemCode, const QString &value) const
{
    for (const QJsonValue entry : m_profile.value(list).toArray()) {
        const QJsonObject row = entry.toObject();
        if (row.value(key).toString() == value && text(row, "itemCode") == itemCode)
            return true;
    }
    return false;
}
