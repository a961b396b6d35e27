// Times a shift opening in the app with 100,000 items in the catalogue (or as many as the first
// argument says): the app's root window against the fake service on loopback, signed in, the home's
// sales feature tapped, the till picked and its cash counted, then from the press of the start button
// to the first frame of the loaded sales screen, with the moment each step of the opening ended.
// Beside it, in the same run, the plain download of the same catalogue: the client, the paged
// loaders and the cache writer alone, into a store of their own.

#include "app_localizations.h"
#include "app_state.h"
#include "app_theme/app_fonts.h"
#include "bench_support.h"
#include "configuration/service_configuration.h"
#include "controls/app_dialog_service.h"
#include "demo_account.h"
#include "demo_identity.h"
#include "fake_service.h"
#include "generated_catalogue.h"
#include "home/home_screen_controller.h"
#include "identity/login_screen_controller.h"
#include "in_memory_credential_store.h"
#include "pos_routes.h"
#include "pos_v3/helpers/headless_browser.h"
#include "pos_v3/models/pos_shift_amount.h"
#include "pos_v3/shifts/pos_open_shift_controller.h"
#include "pos_v3/transactions/pos_transactions_screen_controller.h"
#include "shift_ledger.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

namespace {

using StateKind = POSTransactionsScreenController::StateKind;

const QString functionsKey = QStringLiteral("bench-key");
constexpr std::chrono::minutes timeLimit{10};

// Every live object of type T that the window's pages made.
template<typename T>
QList<T *> alive(QQuickWindow &window)
{
    QList<T *> found;
    std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        found << item->findChildren<T *>(QString(), Qt::FindDirectChildrenOnly);
        for (QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(window.contentItem());
    return found;
}

QQuickItem *featureButton(QQuickItem *item, const QString &title)
{
    if (item->objectName() == QStringLiteral("featureButton") && item->property("title").toString() == title)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = featureButton(child, title))
            return found;
    }
    return nullptr;
}

// Runs the event loop until `done` holds, looking every few milliseconds; false when the limit passed.
bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds limit = timeLimit)
{
    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.exit(0);
        else if (timer.elapsed() > limit.count())
            loop.exit(1);
    });
    poll.start(5);
    return done() || loop.exec() == 0;
}

// Waits for the window to draw its next frame.
bool drawn(QQuickWindow &window)
{
    bool swapped = false;
    const QObject counting;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &counting, [&swapped] { swapped = true; });
    window.update();
    return waitUntil([&] { return swapped; }, std::chrono::seconds(20));
}

// A moment of the opening: when its condition was first seen to hold, in seconds after the press.
struct Milestone
{
    QString what;
    std::function<bool()> reached;
    std::optional<double> seconds;
};

// The plain download of the catalogue the service serves: items, prices and customers, in seconds.
QCoro::Task<double> plainDownload(const QString &folder, QTextStream &out)
{
    BenchSupport::MasterDataDownload download(QStringLiteral("ShiftOpeningBench"), QStringLiteral("reference"), folder,
                                              QStringLiteral("MAIN"));
    co_await download.signIn(QStringLiteral("bench-token"));
    double seconds = co_await download.items(out);
    seconds += co_await download.prices(out);
    seconds += co_await download.customers(out);
    co_return seconds;
}

class Opening
{
public:
    explicit Opening(QTextStream &out) : m_out(out) {}

    // Signs in and opens the shift as a cashier does; false, said why, when a step did not come.
    bool run()
    {
        m_state.start();
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_engine.load(QUrl(QStringLiteral("qrc:/Vendora/Main.qml")));
        m_window = m_engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(m_engine.rootObjects().constFirst());
        if (!m_window)
            return fail(QStringLiteral("the root window did not load"));
        m_window->resize(1280, 800);
        m_window->show();
        return signIn() && openSales() && pickTill() && press();
    }

    // From the press of the start button to the first frame of the loaded sales screen.
    [[nodiscard]] double seconds() const { return m_seconds; }

private:
    bool fail(const QString &why)
    {
        m_out << "The shift opening stopped: " << why << Qt::endl;
        return false;
    }

    bool signIn()
    {
        if (!waitUntil([&] { return !alive<LoginScreenController>(*m_window).isEmpty(); }, std::chrono::seconds(30)))
            return fail(QStringLiteral("no sign-in screen"));
        LoginScreenController *login = alive<LoginScreenController>(*m_window).constFirst();
        login->setOrganizationCode(DemoIdentity::organizationCode);
        login->setUserId(DemoIdentity::userId);
        login->setPassword(DemoIdentity::password);
        login->login();
        const bool home = waitUntil([&] {
            const auto homes = alive<HomeScreenController>(*m_window);
            return homes.size() == 1 && !homes.constFirst()->isLoading();
        }, std::chrono::seconds(30));
        return home || fail(QStringLiteral("no home after signing in"));
    }

    bool openSales()
    {
        const QString title = AppLocalizations::text(QStringLiteral("sales"));
        QQuickItem *button = nullptr;
        if (!waitUntil([&] { return (button = featureButton(m_window->contentItem(), title)) != nullptr; }, std::chrono::seconds(30)))
            return fail(QStringLiteral("no sales feature on the home"));
        // The tap's own handler.
        QMetaObject::invokeMethod(button, "clicked");
        const bool shown = waitUntil([&] {
            const auto openings = alive<POSOpenShiftController>(*m_window);
            m_opening = openings.value(0);
            return m_opening && !m_opening->profileSelector()->items().isEmpty();
        }, std::chrono::seconds(30));
        return shown || fail(QStringLiteral("no till to open a shift on"));
    }

    bool pickTill()
    {
        m_opening->profileSelector()->applyChoice({m_opening->profileSelector()->items().constFirst()});
        if (m_opening->openingAmounts().isEmpty())
            return fail(QStringLiteral("the till has no payment method to count"));
        for (QObject *amount : m_opening->openingAmounts())
            qobject_cast<POSShiftAmount *>(amount)->setOpeningAmount(100);
        return drawn(*m_window) || fail(QStringLiteral("the opening screen drew no frame"));
    }

    POSTransactionsScreenController *sales() const { return alive<POSTransactionsScreenController>(*m_window).value(0); }

    bool stepIs(MasterDataStep *(MasterDataController::*step)() const, MasterDataStep::State state) const
    {
        return m_opening && m_opening->masterData() && (m_opening->masterData()->*step)()->state() == state;
    }

    bool stepDone(MasterDataStep *(MasterDataController::*step)() const) const
    {
        return stepIs(step, MasterDataStep::State::Completed);
    }

    // A step that failed ends the opening on its screen.
    bool anyStepFailed() const
    {
        for (auto step : {&MasterDataController::itemStep, &MasterDataController::itemPriceStep, &MasterDataController::profileStep,
                          &MasterDataController::customerStep}) {
            if (stepIs(step, MasterDataStep::State::Failed))
                return true;
        }
        return false;
    }

    bool press()
    {
        std::vector<Milestone> milestones{
            {QStringLiteral("the shift opened on the service"), [&] { return m_opening && m_opening->isShiftOpened(); }, {}},
            {QStringLiteral("items stored"), [&] { return stepDone(&MasterDataController::itemStep); }, {}},
            {QStringLiteral("prices stored"), [&] { return stepDone(&MasterDataController::itemPriceStep); }, {}},
            {QStringLiteral("profile stored"), [&] { return stepDone(&MasterDataController::profileStep); }, {}},
            {QStringLiteral("customers stored"), [&] { return stepDone(&MasterDataController::customerStep); }, {}},
            {QStringLiteral("the sales screen made"), [&] { return sales() != nullptr; }, {}},
            {QStringLiteral("the sales screen loaded"), [&] {
                 const POSTransactionsScreenController *screen = sales();
                 return screen && screen->stateKind() == StateKind::LoadedState && !screen->isBusy();
             }, {}},
        };
        QElapsedTimer timer;
        timer.start();
        m_opening->startButton()->tap();
        const bool loaded = waitUntil([&] {
            for (Milestone &milestone : milestones) {
                if (!milestone.seconds && milestone.reached())
                    milestone.seconds = double(timer.elapsed()) / 1000.0;
            }
            return milestones.back().seconds.has_value() || anyStepFailed();
        });
        if (!loaded || anyStepFailed() || !drawn(*m_window)) {
            for (const Milestone &milestone : milestones)
                m_out << "  " << milestone.what << ": " << (milestone.seconds ? QString::number(*milestone.seconds) : QStringLiteral("not seen")) << Qt::endl;
            return fail(QStringLiteral("the sales screen was not loaded and drawn (a step failed, or the time limit passed)"));
        }
        m_seconds = double(timer.elapsed()) / 1000.0;
        m_out << "Steps, seconds after the press:" << Qt::endl;
        for (const Milestone &milestone : milestones)
            m_out << "  " << milestone.what << ": " << *milestone.seconds << Qt::endl;
        return true;
    }

    QTextStream &m_out;
    AppState m_state{std::make_shared<InMemoryCredentialStore>(), [](QString) -> QCoro::Task<> { co_return; }};
    QQmlApplicationEngine m_engine;
    QQuickWindow *m_window = nullptr;
    QPointer<POSOpenShiftController> m_opening;
    double m_seconds = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    // The app's files go to a home of the run's own; windows draw off screen unless a display was chosen.
    const QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qunsetenv(variable);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The sales screen starts the receipts' renderer, as the app's entry sets it up.
    HeadlessBrowser::prepareProcess();
    QApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("VendoraBench"));
    QGuiApplication::setOrganizationName(QStringLiteral("Vendora"));
    // The client and the store log every call; the figures are what a run of the benchmark is for.
    QLoggingCategory::setFilterRules(QStringLiteral("vendora.info=false\ndefault.info=false"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    AppLocalizations::instance().loadTranslations();
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    AppFonts::load();
    AppDialogService dialogs(nullptr);
    QTextStream out(stdout);
    const int itemCount = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    out << "Load average at the start: " << BenchSupport::loadAverage() << Qt::endl;

    FakeService service(functionsKey);
    QString error;
    if (!DemoAccount::install(service, QStringLiteral(VENDORA_SOURCE_DIR "/tests/fake_service/demo_routes.json"), &error)
        || !PosRoutes::install(service, &error)) {
        out << "The service's answers did not load: " << error << Qt::endl;
        return 1;
    }
    DemoIdentity::install(service);
    ShiftLedger shifts;
    if (!shifts.install(service, &error)) {
        out << "The service's tills did not load: " << error << Qt::endl;
        return 1;
    }
    GeneratedCatalogue::install(service, itemCount);
    service.acceptToken(QStringLiteral("bench-token"));
    service.start(0);
    ServiceConfiguration::useEnvironment({ApiEnvironment::Kind::Local, service.baseUrl(), functionsKey});

    // The reference first: the app's store then takes the process's one open store from it.
    const QTemporaryDir folder;
    const double download = QCoro::waitFor(plainDownload(folder.path(), out));
    out << "Plain download of " << itemCount << " items, their prices and the customers: " << download << " s" << Qt::endl;

    Opening opening(out);
    if (!opening.run())
        return 1;
    out << "Shift opening in the app, from the press to the drawn sales screen: " << opening.seconds() << " s ("
        << opening.seconds() / download << "x the plain download of " << download << " s; aim under 60 s)" << Qt::endl;
    service.stop();
    return 0;
}
