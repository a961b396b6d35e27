#include "pos_v3/helpers/headless_browser.h"
#include "support/qml_warnings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// scripts/test gives each GUI slot a display of its own ("display_<number>"), so that no other
// test's window can take the keyboard; CTest names the slot it gave this test.
void useSlotDisplay()
{
    static const QRegularExpression slotDisplay(QStringLiteral("id:display_(\\d+)"));
    const QRegularExpressionMatch match = slotDisplay.match(qEnvironmentVariable("CTEST_RESOURCE_GROUP_0_GUI"));
    if (match.hasMatch())
        qputenv("DISPLAY", ":" + match.captured(1).toLatin1());
}

// Each test gets a home of its own, as in a process of its own under ctest: a program run once
// over all its tests leaves no store, open shift or file of one test to the next. The homes lie in
// the process's own: Qt resolves some folders once per process, its shader cache among them, in the
// first test's home, and writes there again after that home has gone; the process's home takes
// that with it at the end.
class HomePerTest : public ::testing::EmptyTestEventListener
{
public:
    explicit HomePerTest(QByteArray processHome) : m_processHome(std::move(processHome)) {}

    void OnTestStart(const ::testing::TestInfo &) override
    {
        m_home = std::make_unique<QTemporaryDir>(QString::fromLocal8Bit(m_processHome) + QStringLiteral("/test-XXXXXX"));
        qputenv("HOME", m_home->path().toLocal8Bit());
    }

    void OnTestEnd(const ::testing::TestInfo &) override
    {
        qputenv("HOME", m_processHome);
        m_home.reset();
    }

private:
    QByteArray m_processHome;
    std::unique_ptr<QTemporaryDir> m_home;
};

} // namespace

// Every test binary runs inside a Qt application so coroutines, timers and QML have an event loop.
int main(int argc, char *argv[])
{
    // CTest runs test cases in parallel processes: each gets a home of its own, so preferences and
    // other app files of one never reach another.
    const QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    useSlotDisplay();
    // Listing the tests (ctest's discovery) needs no screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    HeadlessBrowser::prepareProcess();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("VendoraTests"));
    QGuiApplication::setOrganizationName(QStringLiteral("Vendora"));
    // The tests' data paths are relative to the folder of the test binaries.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new HomePerTest(qgetenv("HOME")));
    QmlWarnings::install();
    const int result = RUN_ALL_TESTS();
    // End as the app does, through the event loop's quit: the receipt renderer holds the quit back
    // until its page, then the page's profile, have gone while the loop still runs.
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    QGuiApplication::exec();
    return result;
}
