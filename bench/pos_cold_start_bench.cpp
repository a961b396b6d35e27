// Times a cold start of the built app to its first page, the sign-in screen, from outside: the app
// started as a process against the fake service on loopback, from the start until the line it
// writes once that page is drawn (VENDORA_STARTUP_MARK). Beside it the same for a bare Qt Quick form
// (bare_form), and for that form with Qt WebEngine's library loaded, all taking turns; prints every
// run, the medians and their ratios. Five runs of each, or as many as the first argument says.
// Without a display the windows draw off screen.

#include "bench_support.h"
#include "demo_account.h"
#include "fake_service.h"
#include "startup_mark.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

const QString functionsKey = QStringLiteral("bench-key");
constexpr int timeLimitMs = 60000;

// Milliseconds from the start of the program until it wrote the start-up line; none when it did not.
std::optional<double> startUp(const QString &program, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    QByteArray written;
    std::optional<double> millis;
    while (process.waitForReadyRead(int(std::max<qint64>(1, timeLimitMs - timer.elapsed())))) {
        written += process.readAllStandardOutput();
        if (written.contains(StartupMark::line)) {
            millis = double(timer.nsecsElapsed()) / 1e6;
            break;
        }
    }
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return millis;
}

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    const QString folder = QCoreApplication::applicationDirPath();
    const QString app = folder + QStringLiteral("/../launcher/Vendora");
    const QString bare = folder + QStringLiteral("/bare_form");

    FakeService service(functionsKey);
    QString error;
    if (!DemoAccount::install(service, QStringLiteral(VENDORA_SOURCE_DIR "/tests/fake_service/demo_routes.json"), &error)) {
        out << "The service's answers did not load: " << error << Qt::endl;
        return 1;
    }
    service.start(0);

    // The app's files and its settings in a home of the run's own, the same for every start.
    const QTemporaryDir home;
    const QString settings = home.filePath(QStringLiteral("deployment.ini"));
    if (QProcess::execute(QStringLiteral(VENDORA_SOURCE_DIR "/scripts/write-local-settings"),
                          {settings, QString::number(service.port()), functionsKey}) != 0) {
        out << "The deployment settings could not be written" << Qt::endl;
        return 1;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("VENDORA_DEPLOYMENT_SETTINGS"), settings);
    environment.insert(QStringLiteral("VENDORA_STARTUP_MARK"), QStringLiteral("1"));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")) && !environment.contains(QStringLiteral("DISPLAY"))
        && !environment.contains(QStringLiteral("WAYLAND_DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // The bare form once more with Qt WebEngine's library loaded as it starts, as the app's library
    // loads it: how much of the difference is that library's loading alone.
    QProcessEnvironment withWebEngine = environment;
    withWebEngine.insert(QStringLiteral("LD_PRELOAD"),
                         QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6WebEngineCore.so.6"));
    struct Kind
    {
        QString what;
        QString program;
        QProcessEnvironment environment;
        std::vector<double> millis;
    };
    std::vector<Kind> kinds{{QStringLiteral("app to its sign-in screen"), app, environment, {}},
                            {QStringLiteral("bare form"), bare, environment, {}},
                            {QStringLiteral("bare form with Qt WebEngine's library"), bare, withWebEngine, {}}};

    out << "Load average at the start: " << BenchSupport::loadAverage() << Qt::endl;
    for (int run = 1; run <= runs; ++run) {
        QStringList figures;
        for (Kind &kind : kinds) {
            const std::optional<double> millis = startUp(kind.program, kind.environment);
            if (!millis) {
                out << "Run " << run << ": the " << kind.what << " drew no first page within " << timeLimitMs / 1000 << " s" << Qt::endl;
                return 1;
            }
            kind.millis.push_back(*millis);
            figures << QStringLiteral("%1 %2 ms").arg(kind.what).arg(qRound(*millis));
        }
        out << "Run " << run << ": " << figures.join(QStringLiteral(", ")) << Qt::endl;
    }
    const double appMedian = median(kinds[0].millis);
    const double bareMedian = median(kinds[1].millis);
    const double webEngineMedian = median(kinds[2].millis);
    out << "Cold start to the sign-in screen: median " << qRound(appMedian) << " ms (" << appMedian / bareMedian
        << "x the bare Qt Quick form's median " << qRound(bareMedian) << " ms; aim at most 1.3x). The bare form with Qt "
        << "WebEngine's library: median " << qRound(webEngineMedian) << " ms (" << webEngineMedian / bareMedian
        << "x). Load average now " << BenchSupport::loadAverage() << Qt::endl;
    service.stop();
    return 0;
}
