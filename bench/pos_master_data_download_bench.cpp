// Downloads a generated catalogue of 100,000 items with their prices and 20,000 customers from the
// fake service on loopback, page by page through the POS client, the paged loaders and the
// master-data cache writer, and prints the time and items per second beside the store-only figure:
// the same records written straight through the repositories; how much the process's peak memory
// grew while the items came in, beside the size of one page's text; and the next opens of the
// downloaded store, as the app's next start opens it.
//
// Pages of 1,000 rows. Ratios per item: 1 tax, 1.3 barcodes, 1.5 units, 70% with drug details,
// 1.5 prices. Each customer has 1 phone, 1 e-mail and every second one an address.

#include "bench_support.h"
#include "configuration/service_configuration.h"
#include "fake_service.h"
#include "pos_v3/master_data/pos_cache_client.h"
#include "store_open_timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrlQuery>

#include <map>

namespace {

// Rows per page: 1,000, or as given as the third argument.
int pageSize = 1000;

// The most memory the process has held so far, in MiB.
double peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

ItemOut item(int number)
{
    ItemOut item;
    item.id = QStringLiteral("ITEM-%1").arg(number, 6, 10, QLatin1Char('0'));
    item.title = QStringLiteral("Item %1 tablets").arg(number);
    item.quantity = number % 120;
    item.priceListRate = 5 + number % 300;
    item.maxAllowedDiscountPercent = 10;
    item.itemGroup = LocalizedObject(QStringLiteral("GROUP-%1").arg(number % 20), QStringLiteral("Group"));
    item.barcodes = {QStringLiteral("622%1").arg(number, 9, 10, QLatin1Char('0'))};
    if (number % 10 < 3)
        item.barcodes << QStringLiteral("623%1").arg(number, 9, 10, QLatin1Char('0'));
    item.taxes = {ItemTaxOut{QStringLiteral("VAT"), 14}};
    item.uom = QStringLiteral("Box");
    item.uoms = {ItemUOMOut{QStringLiteral("Box"), 1}};
    if (number % 2 == 0)
        item.uoms << ItemUOMOut{QStringLiteral("Strip"), 0.1};
    item.description = QStringLiteral("Pack of %1").arg(number % 30 + 1);
    if (number % 10 < 7) {
        ItemDrugInfoOut drug;
        drug.info.genericName = QStringLiteral("Generic %1").arg(number % 500);
        drug.info.activeIngredients = {QStringLiteral("ING-%1").arg(number % 400)};
        item.drugInfo = drug;
    }
    return item;
}

QList<ItemPriceOut> prices(int number)
{
    const QString code = QStringLiteral("ITEM-%1").arg(number, 6, 10, QLatin1Char('0'));
    QList<ItemPriceOut> rows{ItemPriceOut{ItemPrice{QStringLiteral("PRICE-%1").arg(number), code, std::nullopt,
                                                    QStringLiteral("Box"), QStringLiteral("EGP"), 5.0 + number % 300,
                                                    QStringLiteral("Retail")}}};
    if (number % 2 == 0)
        rows << ItemPriceOut{ItemPrice{QStringLiteral("PRICE-%1-S").arg(number), code, std::nullopt, QStringLiteral("Strip"),
                                       QStringLiteral("EGP"), 0.6 + number % 30, QStringLiteral("Retail")}};
    return rows;
}

CustomerOut customer(int number)
{
    CustomerOut customer;
    customer.id = QStringLiteral("CUST-%1").arg(number, 6, 10, QLatin1Char('0'));
    customer.title = QStringLiteral("Customer %1").arg(number);
    customer.totalUnpaid = number % 500;
    customer.creditLimit = 1000;
    customer.customerGroup = LocalizedObject(QStringLiteral("Retail"), QStringLiteral("Retail"));
    customer.customerType = LocalizedObject(QStringLiteral("Individual"), QStringLiteral("Individual"));
    customer.territory = LocalizedObject(QStringLiteral("Cairo"), QStringLiteral("Cairo"));
    customer.phone = QStringLiteral("+2010%1").arg(number, 8, 10, QLatin1Char('0'));
    customer.customerPhones = {*customer.phone};
    customer.email = QStringLiteral("c%1@example.com").arg(number);
    customer.customerEmails = {*customer.email};
    if (number % 2 == 0)
        customer.customerAddresses = {AddressOutputModel{QStringLiteral("ADDR-%1").arg(number), QStringLiteral("Egypt"),
                                                         QStringLiteral("Cairo"), std::nullopt, QStringLiteral("Home"),
                                                         QStringLiteral("Home"), QStringLiteral("%1 Nile St").arg(number),
                                                         std::nullopt}};
    return customer;
}

template<typename Row>
QByteArray pageBody(const char *listKey, const QList<Row> &rows, const QString &nextPage, qint64 numLeft)
{
    JsonWriter data;
    data.text(QStringLiteral("nextPage"), nextPage).integer(QStringLiteral("numLeft"), numLeft).list(QString::fromLatin1(listKey), rows);
    return "{\"data\":" + data.toJson() + "}";
}

// Page bodies by the page id they answer ("" for the first request).
struct Pages
{
    std::map<QString, QByteArray> bodies;
    qint64 rows = 0;
};

template<typename Row>
Pages paged(const char *listKey, const char *prefix, const QList<Row> &all)
{
    Pages pages;
    pages.rows = all.size();
    for (qsizetype start = 0, index = 0; start < all.size(); start += pageSize, ++index) {
        const QList<Row> rows = all.mid(start, pageSize);
        const QString id = index == 0 ? QString() : QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(index);
        const qint64 left = std::max<qint64>(0, all.size() - start - rows.size());
        pages.bodies[id] = pageBody(listKey, rows, QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(index + 1), left);
    }
    return pages;
}

void serve(FakeService &service, const QString &path, const Pages &pages)
{
    service.handle(QStringLiteral("GET"), path, [&pages](const FakeService::Request &request) {
        const QString id = QUrlQuery(request.query).queryItemValue(QStringLiteral("page"), QUrl::FullyDecoded);
        const auto found = pages.bodies.find(id);
        // Named with its charset, the body goes out uncompressed: the figure is the till's, not the
        // fake service's brotli encoder's.
        return found == pages.bodies.end() ? FakeService::Response{404, R"({"errorMessage":"No such page"})"}
                                           : FakeService::Response{200, found->second, "application/json; charset=utf-8"};
    });
}

QCoro::Task<int> run(const QString &folder, int itemCount, int customerCount, QTextStream &out)
{
    QList<ItemOut> items;
    QList<ItemPriceOut> itemPrices;
    for (int number = 0; number < itemCount; ++number) {
        items << item(number);
        itemPrices << prices(number);
    }
    QList<CustomerOut> customers;
    for (int number = 0; number < customerCount; ++number)
        customers << customer(number);

    const QString functionsKey = QStringLiteral("bench-key");
    const QString token = QStringLiteral("bench-token");
    FakeService service(functionsKey);
    service.acceptToken(token);
    const Pages itemPages = paged("items", "items", items);
    const Pages pricePages = paged("itemPrices", "prices", itemPrices);
    const Pages customerPages = paged("customers", "customers", customers);
    serve(service, QStringLiteral("/api/pos/masterdata/items"), itemPages);
    serve(service, QStringLiteral("/api/pos/masterdata/item-prices"), pricePages);
    serve(service, QStringLiteral("/api/pos/masterdata/customers"), customerPages);
    service.start(0);
    ServiceConfiguration::useEnvironment({ApiEnvironment::Kind::Local, service.baseUrl(), functionsKey});

    BenchSupport::MasterDataDownload download(QStringLiteral("DownloadBench"), QStringLiteral("download"), folder,
                                              QStringLiteral("BENCH"));
    co_await download.signIn(token);

    const double peakBefore = peakMiB();
    const double itemSeconds = co_await download.items(out);
    out << "Peak memory grew by " << peakMiB() - peakBefore << " MiB while the items came in pages of " << pageSize
        << " rows (" << peakBefore << " MiB before, the pages' texts already held by the bench's service; reference, "
        << "one page's text: " << double(itemPages.bodies.begin()->second.size()) / (1024 * 1024) << " MiB)" << Qt::endl;
    const double priceSeconds = co_await download.prices(out);
    const double customerSeconds = co_await download.customers(out);
    const double total = itemSeconds + priceSeconds + customerSeconds;
    out << "Download: " << itemCount << " items in " << itemSeconds << " s (" << qRound(itemCount / itemSeconds)
        << " items per second), " << pricePages.rows << " prices in " << priceSeconds << " s, " << customerCount
        << " customers in " << customerSeconds << " s (" << qRound(customerCount / customerSeconds)
        << " customers per second); total " << total << " s (target under 60 s)" << Qt::endl;
    service.stop();

    // The store alone: the same records through the same writer, with no service in between.
    POSCacheClient storeOnly(POSDatabaseController(QStringLiteral("storeonly"), folder));
    QElapsedTimer timer;
    timer.start();
    for (qsizetype start = 0; start < items.size(); start += pageSize)
        co_await storeOnly.setMasterItemDataToCache(items.mid(start, pageSize));
    const double storeItems = double(timer.elapsed()) / 1000.0;
    timer.restart();
    for (qsizetype start = 0; start < itemPrices.size(); start += pageSize)
        co_await storeOnly.setMasterItemPriceToCache(itemPrices.mid(start, pageSize));
    for (qsizetype start = 0; start < customers.size(); start += pageSize)
        co_await storeOnly.setMasterCustomerDataToCache(customers.mid(start, pageSize));
    const double storeTotal = storeItems + double(timer.elapsed()) / 1000.0;
    out << "Store only: " << itemCount << " items in " << storeItems << " s (" << qRound(itemCount / storeItems)
        << " items per second); everything in " << storeTotal << " s" << Qt::endl;

    // The store-only file took the process's one open store: the downloaded one is closed now.
    const QString downloaded = POSDatabaseController(QStringLiteral("download"), folder).databasePath();
    co_await StoreOpenTiming::printOpens(downloaded, 3, QStringLiteral("Downloaded store,"), out);
    co_return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The client and the store log every call; the figures are what a run of the benchmark is for.
    QLoggingCategory::setFilterRules(QStringLiteral("vendora.info=false"));
    QTextStream out(stdout);
    QTemporaryDir dir;
    // Sizes may be given for a quicker run; the target is for 100,000 items and 20,000 customers.
    const int items = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int customers = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20000;
    if (argc > 3)
        pageSize = QString::fromLocal8Bit(argv[3]).toInt();
    return QCoro::waitFor(run(dir.path(), items, customers, out));
}
