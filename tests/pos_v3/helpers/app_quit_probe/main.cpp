// Runs the app as its program does and, once a first receipt has printed, closes the app's window
// while a long receipt is at the stage named by the argument ("layout" or "print"), with another
// receipt waiting its turn. It ends as the app does; the receipts' outcomes go to the standard output.

#include "app_entry.h"
#include "pos_v3/helpers/receipt_quit_driver.h"

#include <QCoroTimer>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <chrono>

namespace {

QString stage;

bool windowShown()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::ranges::any_of(windows, [](const QWindow *window) { return window->isVisible(); });
}

QCoro::Task<> closeWhileAReceiptIsOnItsWay()
{
    static ReceiptQuitDriver driver(stage);
    // The window shows just before the app's event loop starts, which the quit needs.
    while (!windowShown())
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    QCoro::Task<bool> first = ReceiptQuitDriver::printReceipt(QStringLiteral("first receipt"), QStringLiteral("<p>First receipt</p>"));
    co_await std::move(first);
    driver.start([] {
        for (QWindow *window : QGuiApplication::topLevelWindows())
            window->close();
    });
}

// Runs as the app makes its application object: the drive starts once its event loop runs.
void driveTheQuit()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { closeWhileAReceiptIsOnItsWay(); }, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(driveTheQuit)

int main(int argc, char *argv[])
{
    if (argc > 1)
        stage = QString::fromLocal8Bit(argv[1]);
    return vendora_run(argc, argv);
}
