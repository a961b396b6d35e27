// Times a scanned barcode until its line is in the cart table of the sales screen, with 100,000
// items in the store: the screen's controller, the item list's scan path, the barcode look-up, the
// cart controller and the cart table model are the app's own; the till is offline, so no stock
// call is made. Items carry neither batch nor serial: those lines wait for the cashier instead.

#include "app_model.h"
#include "configuration/policy_presenter.h"
#include "in_memory_credential_store.h"
#include "pos_v3/helpers/print_service.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "pos_v3/transactions/pos_transactions_screen_controller.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>

#include <QCoroTask>

#include <algorithm>
#include <random>

namespace {

// A smaller catalogue can be given as the first argument.
int itemCount = 100000;
constexpr int pageSize = 1000;
constexpr int scanCount = 300;
// A new sale after this many lines, as a cashier's sales are short.
constexpr int linesPerSale = 15;
const QString profileId = QStringLiteral("MAIN-TILL");

// The connection as the sales controller reads it: off.
class OfflineFlag : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isOnline READ isOnline NOTIFY isOnlineChanged)

public:
    [[nodiscard]] static bool isOnline() { return false; }

signals:
    void isOnlineChanged();
};

// Toasts are not shown; a refusal is written out, as the run then waits for a line that never comes.
class SilentPresenter : public PolicyPresenter
{
public:
    void showToast(const QString &) override {}
    void showNoInternetPopup(bool) override {}
    QCoro::Task<> showErrorDialog(const QString &title, const QString &) override
    {
        QTextStream(stderr) << "Refused: " << title << "\n";
        co_return;
    }
    QCoro::Task<> showAccountDeletedDialog(const QString &, const QString &) override { co_return; }
    void replaceAllRoutes(const QString &) override {}
};

QString barcode(int number)
{
    return QStringLiteral("622%1").arg(number, 9, 10, QLatin1Char('0'));
}

POSProfileData profile()
{
    POSProfileData data;
    data.id = profileId;
    data.currency = LocalizedObject(QStringLiteral("EGP"), QStringLiteral("Egyptian Pound"));
    data.warehouse = QStringLiteral("Main Store");
    data.receiptPrintFormat = QStringLiteral("<html><body>{{grandTotal}}</body></html>");
    data.paymentMethods = {POSPaymentMethod(QStringLiteral("Cash"), QStringLiteral("Cash"), true)};
    data.salesTaxes = {SalesTax(QStringLiteral("VAT"), QStringLiteral("VAT 14%"), 14, false)};
    auto walkIn = std::make_shared<POSCustomer>(QStringLiteral("WALK-IN"), QStringLiteral("Walk-in customer"), 0, 0);
    walkIn->customerGroup = LocalizedObject(QStringLiteral("Retail"), QStringLiteral("Retail"));
    walkIn->customerType = LocalizedObject(QStringLiteral("Individual"), QStringLiteral("Individual"));
    walkIn->territory = LocalizedObject(QStringLiteral("Cairo"), QStringLiteral("Cairo"));
    data.defaultCustomer = walkIn;
    data.customerGroups = {walkIn->customerGroup};
    return data;
}

// QCoro::waitFor never returns from a task that throws: the failure is answered instead.
QCoro::Task<QString> storeTill(POSSessionManager &manager)
{
    try {
        POSDatabaseController store = manager.databaseController();
        const auto customers = co_await store.getCustomerRepository();
        const QList<POSCustomerPtr> walkIn{profile().defaultCustomer};
        co_await customers->saveCustomers(walkIn);
        const auto profiles = co_await store.getPOSProfileRepository();
        co_await profiles->savePOSProfileSetting(profile());
        POSOpenShift shift;
        shift.openShiftId = QStringLiteral("SHIFT-1");
        shift.profile.id = profileId;
        shift.profile.title = QStringLiteral("Main till");
        shift.profile.currency = profile().currency;
        const auto shifts = co_await store.getPOSShiftRepository();
        co_await shifts->createShift(QStringLiteral("cashier"), shift);
        const auto items = co_await store.getPOSItemRepository();
        for (int first = 0; first < itemCount; first += pageSize) {
            QList<POSItem> page;
            for (int number = first; number < first + pageSize; ++number) {
                POSItem item(QStringLiteral("ITEM-%1").arg(number, 6, 10, QLatin1Char('0')), QStringLiteral("Item %1 mg").arg(number));
                item.itemGroup = LocalizedObject(QStringLiteral("GROUP-%1").arg(number % 20), QString());
                item.priceListRate = 5 + number % 300;
                item.quantity = 1000;
                item.defaultUOM = QStringLiteral("Box");
                item.barcodes = {barcode(number)};
                item.uoms = {ItemUnitOfMeasurement{item.id.value_or(QString()), QStringLiteral("Box"), 1}};
                page << item;
            }
            co_await items->saveItems(page);
        }
    } catch (const std::exception &error) {
        co_return QString::fromUtf8(error.what());
    }
    co_return QString();
}

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc > 1)
        itemCount = std::max(pageSize, QString::fromLocal8Bit(argv[1]).toInt() / pageSize * pageSize);
    QLoggingCategory::setFilterRules(QStringLiteral("vendora.info=false"));
    QTextStream out(stdout);
    QTemporaryDir dir;
    POSSessionManager manager(QStringLiteral("bench"), QStringLiteral("cashier"), nullptr, dir.path());
    QElapsedTimer timer;
    timer.start();
    if (const QString failure = QCoro::waitFor(storeTill(manager)); !failure.isEmpty()) {
        out << "The till could not be stored: " << failure << "\n";
        return 1;
    }
    out << "Stored " << itemCount << " items in " << double(timer.elapsed()) / 1000.0 << " s\n";
    out.flush();

    const POSSessionPtr session = QCoro::waitFor([](POSSessionManager &sessions) -> QCoro::Task<POSSessionPtr> {
        co_return (co_await sessions.ensureSessionOpened()).value();
    }(manager));
    AppModel model(std::make_shared<InMemoryCredentialStore>());
    SilentPresenter presenter;
    OfflineFlag offline;
    POSTransactionsController::Services services{
        .appModel = &model,
        .presenter = &presenter,
        .policy = UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }),
        .onlineSource = &offline,
        .confirm = [](QString, QString, QString) -> QCoro::Task<bool> { co_return true; },
        .downloadDialog = [](QString, std::shared_ptr<const POSClient>, std::shared_ptr<POSCacheClient>,
                             UnauthorizedHandler) -> QCoro::Task<> { co_return; },
        .deviceId = []() -> QCoro::Task<QString> { co_return QStringLiteral("DEVICE-1"); },
        .printService = std::make_shared<PrintService>(),
    };
    POSTransactionsScreenController screen(std::move(services), session, QStringLiteral("Sales"));
    QCoro::waitFor(screen.controller()->loadMasterDataFromCache());

    if (!screen.isLoaded() || !screen.hasCustomer()) {
        out << "The sales screen did not open on the walk-in customer\n";
        return 1;
    }

    std::mt19937 random(7);
    std::uniform_int_distribution<int> anyItem(0, itemCount - 1);
    std::vector<double> millis;
    for (int scan = 0; scan < scanCount; ++scan) {
        if (scan % linesPerSale == 0)
            screen.newSaleNow();
        CartTableModel *cart = screen.cartTable();
        const int before = cart->rowCount();
        QEventLoop shown;
        const auto connection = QObject::connect(cart, &CartTableModel::countChanged, &shown, [&] {
            if (cart->rowCount() > before)
                shown.quit();
        });
        timer.restart();
        screen.scanCode(barcode(anyItem(random)));
        shown.exec();
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
        QObject::disconnect(connection);
    }
    out << "Scan to cart line over " << scanCount << " scans at " << itemCount << " items: median "
        << percentile(millis, 0.5) << " ms, 95th percentile " << percentile(millis, 0.95) << " ms, max "
        << percentile(millis, 1.0) << " ms\n";
    return 0;
}

#include "pos_scan_to_cart_bench.moc"
