#pragma once

// A till for the sales-screen benchmarks: a store of generated items with barcodes, the walk-in
// customer, an open shift, and the sales screen's controller over it, offline (no stock calls), as
// the app builds it; and a window of the app's look showing parts of the screen.

#include "app_localizations.h"
#include "app_model.h"
#include "app_theme/app_fonts.h"
#include "configuration/policy_presenter.h"
#include "in_memory_credential_store.h"
#include "pos_v3/helpers/print_service.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "pos_v3/transactions/pos_transactions_screen_controller.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace SalesScreenTill {

constexpr int pageSize = 1000;
const QString profileId = QStringLiteral("MAIN-TILL");
const QStringList words{"Para", "Amoxi", "Ibupro", "Cefa", "Metfor", "Losar", "Omepra", "Panto", "Vita", "Zinc"};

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

// Toasts are not shown; a refusal is written out, as the run would then wait for what never comes.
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

inline QString barcode(int number)
{
    return QStringLiteral("622%1").arg(number, 9, 10, QLatin1Char('0'));
}

inline POSProfileData profile()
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
    data.itemGroups = {LocalizedObject(QStringLiteral("GROUP-0"), QStringLiteral("Group 0"))};
    for (int group = 1; group < 20; ++group)
        data.itemGroups << LocalizedObject(QStringLiteral("GROUP-%1").arg(group), QStringLiteral("Group %1").arg(group));
    return data;
}

// QCoro::waitFor never returns from a task that throws: the failure is answered instead.
inline QCoro::Task<QString> store(POSSessionManager &manager, int itemCount)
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
            for (int number = first; number < std::min(itemCount, first + pageSize); ++number) {
                POSItem item(QStringLiteral("ITEM-%1").arg(number, 6, 10, QLatin1Char('0')),
                             QStringLiteral("%1 %2 mg").arg(words.at(number % words.size())).arg(number));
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

inline QCoro::Task<POSSessionPtr> openSession(POSSessionManager &sessions)
{
    co_return (co_await sessions.ensureSessionOpened()).value();
}

// The stored till with its sales screen's controller, loaded on the walk-in customer.
class Till
{
public:
    explicit Till(int itemCount)
        : m_manager(QStringLiteral("bench"), QStringLiteral("cashier"), nullptr, m_dir.path())
    {
        if (const QString failure = QCoro::waitFor(store(m_manager, itemCount)); !failure.isEmpty()) {
            m_failure = QStringLiteral("The till could not be stored: ") + failure;
            return;
        }
        const POSSessionPtr session = QCoro::waitFor(openSession(m_manager));
        POSTransactionsController::Services services{
            .appModel = &m_model,
            .presenter = &m_presenter,
            .policy = UnauthorizedHandler(m_presenter, []() -> QCoro::Task<> { co_return; }),
            .onlineSource = &m_offline,
            .confirm = [](QString, QString, QString) -> QCoro::Task<bool> { co_return true; },
            .confirmWhile = [](QString, QString, QString, const QObject *) -> QCoro::Task<bool> { co_return true; },
            .downloadDialog = [](QString, std::shared_ptr<const POSClient>, std::shared_ptr<POSCacheClient>,
                                 UnauthorizedHandler) -> QCoro::Task<> { co_return; },
            .deviceId = []() -> QCoro::Task<QString> { co_return QStringLiteral("DEVICE-1"); },
            .printService = std::make_shared<PrintService>(),
        };
        m_screen = std::make_unique<POSTransactionsScreenController>(std::move(services), session, QStringLiteral("Sales"));
        QCoro::waitFor(m_screen->controller()->loadMasterDataFromCache());
        if (!m_screen->isLoaded() || !m_screen->hasCustomer())
            m_failure = QStringLiteral("The sales screen did not open on the walk-in customer");
    }

    [[nodiscard]] const QString &failure() const { return m_failure; }
    [[nodiscard]] POSTransactionsScreenController &screen() { return *m_screen; }
    [[nodiscard]] POSSessionManager &sessions() { return m_manager; }

private:
    QTemporaryDir m_dir;
    POSSessionManager m_manager;
    AppModel m_model{std::make_shared<InMemoryCredentialStore>()};
    SilentPresenter m_presenter;
    OfflineFlag m_offline;
    std::unique_ptr<POSTransactionsScreenController> m_screen;
    QString m_failure;
};

// A window of the app's look holding `body`, with the screen's controller as `screen`.
inline std::unique_ptr<QQmlApplicationEngine> showScene(const QString &body, QObject *screen)
{
    auto engine = std::make_unique<QQmlApplicationEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    engine->setInitialProperties({{QStringLiteral("screen"), QVariant::fromValue(screen)}});
    engine->loadData(QStringLiteral(R"qml(
import QtQuick
import QtQuick.Controls
import Vendora
ApplicationWindow {
    required property var screen
    visible: true
    width: 1280
    height: 800
    color: AppTheme.scaffoldBackground
%1
}
)qml").arg(body).toUtf8(), QUrl(QStringLiteral("qrc:/bench/Scene.qml")));
    return engine;
}

inline QQuickWindow *windowOf(QQmlApplicationEngine &engine)
{
    return engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
}

// Windows draw off screen unless a display was chosen; call before the application is made.
inline void drawOffscreenUnlessTold()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The app's look (its style, fonts and texts), without the store's logging of every query; answers
// the catalogue's size: 100,000 items, or a smaller one given as the first argument.
inline int prepareRun(const QStringList &arguments)
{
    QLoggingCategory::setFilterRules(QStringLiteral("vendora.info=false"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    AppFonts::load();
    AppLocalizations::instance().loadTranslations();
    return arguments.size() > 1 ? std::max(pageSize, arguments.at(1).toInt() / pageSize * pageSize) : 100000;
}

inline double percentile(std::vector<double> values, double share)
{
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

inline QString figures(const std::vector<double> &millis)
{
    return QStringLiteral("median %1 ms, 95th percentile %2 ms, max %3 ms")
        .arg(percentile(millis, 0.5))
        .arg(percentile(millis, 0.95))
        .arg(percentile(millis, 1.0));
}

// A scene that shows no change in this time is taken as stuck: the run ends instead of waiting.
constexpr std::chrono::seconds timeLimit{20};

// Runs the event loop until `done` holds, checked at each frame the window draws; false when the
// time limit passed first.
template<typename Done>
bool waitForFrame(QQuickWindow &window, Done done)
{
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (done())
            loop.exit(0);
    });
    limit.start(timeLimit);
    window.update();
    return loop.exec() == 0;
}

} // namespace SalesScreenTill
