#include "generated_catalogue.h"

#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <map>
#include <memory>

namespace GeneratedCatalogue {

namespace {

const QStringList names{"Paracetamol", "Amoxicillin", "Ibuprofen", "Cefalexin", "Metformin",
                        "Losartan", "Omeprazole", "Pantoprazole", "Vitamin C", "Zinc"};
const QStringList groups{"Medicine", "Drinks", "Devices"};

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
    if (number % 2 == 0)
        rows.append(price(QStringLiteral("-S"), QStringLiteral("Strip"), 0.5 + number % 30));
    return rows;
}

// The rows of one list as a route serves them on its first page; none when it serves none.
QJsonArray demoRows(const FakeService &service, const QString &path, const QString &list)
{
    FakeService::Request request;
    request.method = QStringLiteral("GET");
    request.path = path;
    request.target = path;
    const std::optional<FakeService::Response> response = service.answer(request);
    if (!response || response->status != 200)
        return {};
    return QJsonDocument::fromJson(response->body).object().value(QStringLiteral("data")).toObject().value(list).toArray();
}

// Page bodies by the page id asked for, the first page under "".
using Pages = std::map<QString, QByteArray>;

std::shared_ptr<const Pages> paged(const QJsonArray &rows, const QString &list, const QString &prefix)
{
    auto pages = std::make_shared<Pages>();
    for (qsizetype start = 0, index = 0; start < rows.size() || index == 0; start += pageSize, ++index) {
        QJsonArray page;
        for (qsizetype row = start; row < std::min(rows.size(), start + pageSize); ++row)
            page.append(rows.at(row));
        const QJsonObject data{{QStringLiteral("nextPage"), QStringLiteral("%1-%2").arg(prefix).arg(index + 1)},
                               {QStringLiteral("numLeft"), std::max<qsizetype>(0, rows.size() - start - page.size())},
                               {list, page}};
        const QJsonObject body{{QStringLiteral("data"), data},
                               {QStringLiteral("errorMessage"), QJsonValue::Null},
                               {QStringLiteral("message"), QJsonValue::Null},
                               {QStringLiteral("validationErrors"), QJsonArray()}};
        const QString id = index == 0 ? QString() : QStringLiteral("%1-%2").arg(prefix).arg(index);
        (*pages)[id] = QJsonDocument(body).toJson(QJsonDocument::Compact);
    }
    return pages;
}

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
    QJsonArray barcodes{QStringLiteral("629%1").arg(number, 10, 10, QLatin1Char('0'))};
    if (number % 10 < 3)
        barcodes.append(QStringLiteral("628%1").arg(number, 10, 10, QLatin1Char('0')));
    QJsonArray uoms{unit(QStringLiteral("Box"), 1)};
    if (number % 2 == 0)
        uoms.append(unit(QStringLiteral("Strip"), 0.1));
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
    if (number % 10 < 7)
        item.insert(QStringLiteral("drugInfo"), drugInfo(number));
    return item;
}

} // namespace

void install(FakeService &service, int count)
{
    const QString itemsPath = QStringLiteral("/api/pos/masterdata/items");
    const QString pricesPath = QStringLiteral("/api/pos/masterdata/item-prices");
    QJsonArray items = demoRows(service, itemsPath, QStringLiteral("items"));
    QJsonArray itemPrices = demoRows(service, pricesPath, QStringLiteral("itemPrices"));
    for (int number = 0; number < count; ++number) {
        items.append(item(number));
        for (const QJsonValue price : prices(number))
            itemPrices.append(price);
    }
    serve(service, itemsPath, paged(items, QStringLiteral("items"), QStringLiteral("items")));
    serve(service, pricesPath, paged(itemPrices, QStringLiteral("itemPrices"), QStringLiteral("prices")));
}

} // namespace GeneratedCatalogue
