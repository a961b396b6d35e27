/*
 * Replaces the item and price routes of a service with paged lists: the rows they serve at that
 * moment, then generated ones. Routes whose rows should be kept must therefore be registered
 * before install(), which takes over only their first page. Rows are held as JSON text and joined
 * into page bodies once, so a request merely looks up its page. Each generated value follows from
 * the item's number, so the same count gives the same rows.
 */
#include "generated_catalogue.h"

#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <map>
#include <vector>
#include <memory>

namespace GeneratedCatalogue {

namespace {

// Picked by the item's number modulo the length, so adding or removing an entry shifts the names
// or groups of the generated items.
const QStringList names{"Paracetamol", "Amoxicillin", "Ibuprofen", "Cefalexin", "Metformin",
                        "Losartan", "Omeprazole", "Pantoprazole", "Vitamin C", "Zinc"};
const QStringList groups{"Medicine", "Drinks", "Devices"};

// Padded to six digits: 42 gives "GEN-000042". Items and prices both take their code from here,
// which is what links a price to its item.
QString code(int number)
{
    return QStringLiteral("GEN-%1").arg(number, 6, 10, QLatin1Char('0'));
}

QJsonObject unit(const QString &id, double factor)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("conversionFactor"), factor}};
}

QJsonObject drugInfo(int number)
{
    const QString name = names.at(number % names.size());
    return {{QStringLiteral("genericName"), name},
            {QStringLiteral("activeIngredients"), QJsonArray{name.toUpper()}},
            {QStringLiteral("activeIngredientsCsv"), name.toUpper()},
            {QStringLiteral("manufacturingType"), QStringLiteral("Local")},
            {QStringLiteral("manufacturingCompany"), QStringLiteral("Company %1").arg(number % 40)},
            {QStringLiteral("drugRegistrationNumber"), QStringLiteral("REG-%1").arg(number)},
            {QStringLiteral("shapeType"), QStringLiteral("Tablet")},
            {QStringLiteral("storageTemperature"), 25},
            {QStringLiteral("fastMovingItem"), number % 5 == 0},
            {QStringLiteral("refrigeratorClass"), false},
            {QStringLiteral("shortageItem"), false}};
}

// Every item has a Box price and even numbers a Strip price too. Number 302 gives Box 5 + 2 = 7
// and Strip 0.5 + 2 = 2.5; number 3 gives only Box 8. The suffix keeps the two row ids apart.
QJsonArray prices(int number)
{
    const auto price = [&](const QString &suffix, const QString &uom, double rate) {
        return QJsonObject{{QStringLiteral("id"), QStringLiteral("GEN-PRICE-%1%2").arg(number).arg(suffix)},
                           {QStringLiteral("itemCode"), code(number)},
                           {QStringLiteral("batchNumber"), QJsonValue::Null},
                           {QStringLiteral("currency"), QStringLiteral("EGP")},
                           {QStringLiteral("uom"), uom},
                           {QStringLiteral("priceListRate"), rate},
                           {QStringLiteral("priceList"), QStringLiteral("Standard Selling")}};
    };
    QJsonArray rows{price(QString(), QStringLiteral("Box"), 5 + number % 300)};
    // The same even-number test as in item(), so that a Strip price exists just where the item
    // lists that unit.
    if (number % 2 == 0)
        rows.append(price(QStringLiteral("-S"), QStringLiteral("Strip"), 0.5 + number % 30));
    return rows;
}

// Each row as compact JSON text: joined into pages they cost far less than one large QJsonArray.
using Rows = std::vector<QByteArray>;

QByteArray text(const QJsonObject &row)
{
    return QJsonDocument(row).toJson(QJsonDocument::Compact);
}

// The rows of one list as a route serves them on its first page; none when it serves none.
Rows demoRows(const FakeService &service, const QString &path, const QString &list)
{
    // Without a page in the query the route gives its first page. The request goes through
    // answer(), so it needs no key or token and does not appear among the recorded ones.
    FakeService::Request request;
    request.method = QStringLiteral("GET");
    request.path = path;
    request.target = path;
    const std::optional<FakeService::Response> response = service.answer(request);
    if (!response || response->status != 200)
        return {};
    Rows rows;
    const QJsonArray served = QJsonDocument::fromJson(response->body).object().value(QStringLiteral("data")).toObject().value(list).toArray();
    for (const QJsonValue row : served)
        rows.push_back(text(row.toObject()));
    return rows;
}

// Page bodies by the page id asked for, the first page under "".
using Pages = std::map<QString, QByteArray>;

// Each page names the next by number. With the prefix "items", the first is stored under "" and
// names "items-1", which is stored under that id and names "items-2". The last page also names a
// next one that does not exist; its numLeft of 0 marks the end.
std::shared_ptr<const Pages> paged(const Rows &rows, const QString &list, const QString &prefix)
{
    const auto total = qsizetype(rows.size());
    auto pages = std::make_shared<Pages>();
    // The test on index makes one page even for an empty list, so the first request gets an empty
    // array and not a 404.
    for (qsizetype start = 0, index = 0; start < total || index == 0; start += pageSize, ++index) {
        const qsizetype end = std::min(total, start + pageSize);
        // Written by hand because the rows are JSON already and need only commas between them.
        // numLeft counts the rows after this page: with pageSize + 5 rows, the first page says 5
        // and the second 0.
        QByteArray body = "{\"data\":{\"nextPage\":\"" + QStringLiteral("%1-%2").arg(prefix).arg(index + 1).toUtf8()
                          + "\",\"numLeft\":" + QByteArray::number(total - end) + ",\"" + list.toUtf8() + "\":[";
        for (qsizetype row = start; row < end; ++row)
            body += (row == start ? "" : ",") + rows[size_t(row)];
        body += "]},\"errorMessage\":null,\"message\":null,\"validationErrors\":[]}";
        const QString id = index == 0 ? QString() : QStringLiteral("%1-%2").arg(prefix).arg(index);
        (*pages)[id] = body;
    }
    return pages;
}

// The pages are shared by pointer since the service copies the handler for each request, and
// copying every body along would be costly. They are const, so requests can read them at the same
// time without a lock.
void serve(FakeService &service, const QString &path, std::shared_ptr<const Pages> pages)
{
    service.handle(QStringLiteral("GET"), path, [pages](const FakeService::Request &request) {
        const QString id = QUrlQuery(request.query).queryItemValue(QStringLiteral("page"), QUrl::FullyDecoded);
        const auto found = pages->find(id);
        if (found == pages->end())
            return FakeService::Response{404, R"({"errorMessage":"No such page"})"};
        // Named with its charset, a page goes out uncompressed: a measured download is the till's
        // work, not the fake service's compressor's.
        return FakeService::Response{200, found->second, "application/json; charset=utf-8"};
    });
}

QJsonObject item(int number)
{
    // Ten padded digits follow the prefix: number 12 gives "6290000000012". Three items in ten, 12
    // among them, get a second barcode that differs in its prefix, "6280000000012".
    QJsonArray barcodes{QStringLiteral("629%1").arg(number, 10, 10, QLatin1Char('0'))};
    if (number % 10 < 3)
        barcodes.append(QStringLiteral("628%1").arg(number, 10, 10, QLatin1Char('0')));
    // Box is the item's own unit with factor 1, and a Strip counts as a tenth of it.
    QJsonArray uoms{unit(QStringLiteral("Box"), 1)};
    if (number % 2 == 0)
        uoms.append(unit(QStringLiteral("Strip"), 0.1));
    // priceListRate uses the same formula as the Box row in prices(); change both together, or an
    // item and its price row disagree.
    QJsonObject item{{QStringLiteral("id"), code(number)},
                     {QStringLiteral("title"), QStringLiteral("%1 %2 mg").arg(names.at(number % names.size())).arg(number)},
                     {QStringLiteral("quantity"), number % 120},
                     {QStringLiteral("priceListRate"), 5 + number % 300},
                     {QStringLiteral("maxAllowedDiscountPercent"), 10},
                     {QStringLiteral("itemGroup"), QJsonObject{{QStringLiteral("id"), groups.at(number % groups.size())},
                                                               {QStringLiteral("title"), groups.at(number % groups.size())}}},
                     {QStringLiteral("barcodes"), barcodes},
                     {QStringLiteral("taxes"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("VAT")},
                                                                      {QStringLiteral("rate"), 14}}}},
                     {QStringLiteral("imageUrl"), QJsonValue::Null},
                     {QStringLiteral("uom"), QStringLiteral("Box")},
                     {QStringLiteral("hasBatchNumber"), false},
                     {QStringLiteral("hasSerialNumber"), false},
                     {QStringLiteral("maxAllowedQtyPerTransaction"), 50},
                     {QStringLiteral("uoms"), uoms},
                     {QStringLiteral("description"), QStringLiteral("Pack of %1").arg(number % 30 + 1)}};
    // Numbers ending in 7, 8 or 9 go without drug details, so the catalogue holds both kinds of
    // item.
    if (number % 10 < 7)
        item.insert(QStringLiteral("drugInfo"), drugInfo(number));
    return item;
}

} // namespace

void install(FakeService &service, int count)
{
    const QString itemsPath = QStringLiteral("/api/pos/masterdata/items");
    const QString pricesPath = QStringLiteral("/api/pos/masterdata/item-prices");
    // Both lists are read before serve() replaces their routes; read afterwards, they would give
    // the generated pages instead of the earlier rows. A count of 0 leaves just these rows, paged.
    Rows items = demoRows(service, itemsPath, QStringLiteral("items"));
    Rows itemPrices = demoRows(service, pricesPath, QStringLiteral("itemPrices"));
    for (int number = 0; number < count; ++number) {
        items.push_back(text(item(number)));
        for (const QJsonValue price : prices(number))
            itemPrices.push_back(text(price.toObject()));
    }
    serve(service, itemsPath, paged(items, QStringLiteral("items"), QStringLiteral("items")));
    serve(service, pricesPath, paged(itemPrices, QStringLiteral("itemPrices"), QStringLiteral("prices")));
}

} // namespace GeneratedCatalogue
