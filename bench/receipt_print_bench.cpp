// Times a receipt from template to PDF file in the app's renderer, beside a one-line page in the same
// renderer and at the same point of its life, in the same run:
// - cold: the first print of a process, the renderer not started (each in a process of its own);
// - after the sales screen's warm-up: the renderer started in the background a while before;
// - warm: again and again on the kept page.

#include "../tests/pos_v3/controllers/receipt_fixture.h"
#include "pos_v3/controllers/pos_printer_controller.h"
#include "pos_v3/helpers/headless_browser.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <QCoroTask>

#include <algorithm>
#include <vector>

namespace {

constexpr int warmPrints = 20;
// How long the sales screen is open before the first receipt of the day, at the least.
constexpr std::chrono::seconds screenOpenBeforeSale{5};
const QString oneLine = QStringLiteral("<html><body>Total 10.00</body></html>");

QString receiptHtml()
{
    const QString receiptTemplate =
        ReceiptFixture::readText(QStringLiteral(VENDORA_SOURCE_DIR "/tests/pos_v3/controllers/receipt/receipt_template.html"));
    const ReceiptCart cart = ReceiptFixture::cart();
    return POSPrinterController::renderTransactionReceipt(QStringLiteral("Sara Al-Harbi"), cart, *ReceiptFixture::customer(),
                                                          false, receiptTemplate, ReceiptFixture::sale(cart));
}

// From the receipt's values to its PDF file, or the one-line page's.
QCoro::Task<double> printOnce(bool receipt, QString pdfPath)
{
    QElapsedTimer timer;
    timer.start();
    QCoro::Task<> printing = HeadlessBrowser::printToPdf(receipt ? receiptHtml() : oneLine, std::move(pdfPath));
    co_await std::move(printing);
    co_return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> millis)
{
    std::ranges::sort(millis);
    return millis[millis.size() / 2];
}

// The figure a child run of this program prints for one mode.
QString childRun(const QString &mode)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {mode});
    child.waitForFinished(120000);
    return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
}

QCoro::Task<int> run(QStringList arguments, QTextStream &out)
{
    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("receipt.pdf"));
    const QString mode = arguments.value(1);
    if (mode == u"--cold-receipt" || mode == u"--cold-line") {
        out << co_await printOnce(mode == u"--cold-receipt", pdfPath) << Qt::endl;
        co_return 0;
    }
    if (mode == u"--after-warm-up-receipt" || mode == u"--after-warm-up-line") {
        HeadlessBrowser::warmUp();
        QEventLoop screenOpen;
        QTimer::singleShot(screenOpenBeforeSale, &screenOpen, &QEventLoop::quit);
        screenOpen.exec();
        out << co_await printOnce(mode == u"--after-warm-up-receipt", pdfPath) << Qt::endl;
        co_return 0;
    }

    const QString cold = childRun(QStringLiteral("--cold-receipt"));
    const QString coldLine = childRun(QStringLiteral("--cold-line"));
    const QString warmedUp = childRun(QStringLiteral("--after-warm-up-receipt"));
    const QString warmedUpLine = childRun(QStringLiteral("--after-warm-up-line"));
    std::vector<double> warm;
    std::vector<double> warmLine;
    co_await printOnce(true, pdfPath);
    for (int print = 0; print < warmPrints; ++print) {
        warm.push_back(co_await printOnce(true, pdfPath));
        warmLine.push_back(co_await printOnce(false, pdfPath));
    }
    out << "Receipt from template to PDF, cold: " << cold << " ms (aim <= 1500 ms); one-line page cold: " << coldLine << " ms\n";
    out << "Receipt, first after the sales screen's warm-up (" << screenOpenBeforeSale.count() << " s): " << warmedUp
        << " ms; one-line page likewise: " << warmedUpLine << " ms\n";
    out << "Receipt, warm over " << warmPrints << " prints: median " << median(warm) << " ms, slowest "
        << *std::ranges::max_element(warm) << " ms (aim <= 300 ms); one-line page warm: median " << median(warmLine)
        << " ms, slowest " << *std::ranges::max_element(warmLine) << " ms\n";
    co_return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    HeadlessBrowser::prepareProcess();
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vendora.info=false"));
    QTextStream out(stdout);
    return QCoro::waitFor(run(QCoreApplication::arguments(), out));
}
