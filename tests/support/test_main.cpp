#include "support/qml_warnings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

// Every test binary runs inside a Qt application so coroutines, timers and QML have an event loop.
int main(int argc, char *argv[])
{
    // CTest runs test cases in parallel processes: each gets a home of its own, so preferences and
    // other app files of one never reach another.
    const QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    // Listing the tests (ctest's discovery) needs no screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // Receipts render in Qt WebEngine: it shares the GUI's GL contexts, and its sandbox refuses root.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("VendoraTests"));
    QGuiApplication::setOrganizationName(QStringLiteral("Vendora"));
    // The tests' data paths are relative to the folder of the test binaries.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    ::testing::InitGoogleTest(&argc, argv);
    QmlWarnings::install();
    return RUN_ALL_TESTS();
}
