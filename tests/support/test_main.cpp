#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStandardPaths>

// Every test binary runs inside a Qt application so coroutines, timers and QML have an event loop.
int main(int argc, char *argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("VendoraTests"));
    QGuiApplication::setOrganizationName(QStringLiteral("Vendora"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
