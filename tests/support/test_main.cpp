#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

// Every test binary runs inside a Qt application so coroutines, timers and QML have an event loop.
int main(int argc, char *argv[])
{
    // ctest runs test processes side by side: each keeps its preferences in a home of its own.
    const QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("VendoraTests"));
    QGuiApplication::setOrganizationName(QStringLiteral("Vendora"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
