// Times a scanned barcode until its line is drawn in the sales screen's cart table, with 100,000
// items in the store: the screen's controller, the item list's scan path, the barcode look-up, the
// cart controller, the cart table model and its view are the app's own; the till is offline, so no
// stock call is made. Items carry neither batch nor serial: those lines wait for the cashier instead.
// Beside it, in the same run: the barcode look-up alone, and a frame of the same window.

#include "sales_screen_till.h"

#include "pos_v3/database/repositories/pos_item_repository.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <random>
#include <set>

namespace {

constexpr int scanCount = 300;
// A new sale after this many lines, as a cashier's sales are short.
constexpr int linesPerSale = 15;

using namespace SalesScreenTill;

QCoro::Task<std::optional<POSItem>> lookUp(POSSessionManager &sessions, QString code)
{
    const auto items = co_await sessions.databaseController().getPOSItemRepository();
    co_return co_await items->tryFindByBarcode(std::move(code));
}

} // namespace

#include "moc_sales_screen_till.cpp"

int main(int argc, char *argv[])
{
    drawOffscreenUnlessTold();
    QGuiApplication app(argc, argv);
    const int itemCount = prepareRun(QCoreApplication::arguments());
    QTextStream out(stdout);
    QElapsedTimer timer;
    timer.start();
    Till till(itemCount);
    if (!till.failure().isEmpty()) {
        out << till.failure() << "\n";
        return 1;
    }
    out << "Stored " << itemCount << " items in " << double(timer.elapsed()) / 1000.0 << " s" << Qt::endl;
    POSTransactionsScreenController &screen = till.screen();
    const auto engine = showScene(QStringLiteral("CartWidget { anchors.fill: parent; model: screen.cartTable }"), &screen);
    QQuickWindow *window = windowOf(*engine);
    if (!window) {
        out << "The cart table could not be shown\n";
        return 1;
    }

    std::mt19937 random(7);
    std::uniform_int_distribution<int> anyItem(0, itemCount - 1);
    std::vector<double> toLine;
    std::vector<double> lookUps;
    std::vector<double> frames;
    std::set<int> inSale;
    for (int scan = 0; scan < scanCount; ++scan) {
        if (scan % linesPerSale == 0) {
            screen.newSaleNow();
            inSale.clear();
        }
        // A code already in the sale adds to its line instead of drawing a new one.
        int number = anyItem(random);
        while (!inSale.insert(number).second)
            number = anyItem(random);
        const qsizetype before = screen.controller()->posCart().lines().size();
        timer.restart();
        screen.scanCode(barcode(number));
        const bool drawn = waitForFrame(*window, [&] {
            const CartTableModel *cart = screen.cartTable();
            return cart && cart->rowCount() > before;
        });
        if (!drawn) {
            out << "Scan " << scan << " of " << barcode(number) << " drew no line within " << timeLimit.count()
                << " s; the sale holds " << screen.controller()->posCart().lines().size() << " lines (" << before
                << " before), the table shows " << screen.cartTable()->rowCount() << Qt::endl;
            return 2;
        }
        toLine.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        if (!QCoro::waitFor(lookUp(till.sessions(), barcode(number)))) {
            out << "The look-up of " << barcode(number) << " found nothing" << Qt::endl;
            return 2;
        }
        lookUps.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        waitForFrame(*window, [] { return true; });
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    out << "Scan to drawn cart line over " << scanCount << " scans at " << itemCount << " items: " << figures(toLine) << "\n";
    out << "  reference, the barcode look-up alone: " << figures(lookUps) << "\n";
    out << "  reference, one frame of the same window: " << figures(frames) << "\n";
    return 0;
}
