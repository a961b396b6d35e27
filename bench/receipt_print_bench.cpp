// Times a receipt from template to PDF file: the fixture sale rendered from its template and laid
// out by the in-process browser, first while the browser starts (cold), then again and again (warm).

#include "../tests/pos_v3/controllers/receipt_fixture.h"
#include "pos_v3/controllers/pos_printer_controller.h"
#include "pos_v3/helpers/headless_browser.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>

#include <QCoroTask>

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace {

constexpr int warmPrints = 20;

QCoro::Task<double> printOnce(const QString &receiptTemplate, const QString &pdfPath)
{
    QElapsedTimer timer;
    timer.start();
    const ReceiptCart cart = ReceiptFixture::cart();
    const QString html = POSPrinterController::renderTransactionReceipt(QStringLiteral("Sara Al-Harbi"), cart, *ReceiptFixture::customer(),
                                                                        false, receiptTemplate, ReceiptFixture::sale(cart));
    QCoro::Task<> printing = HeadlessBrowser::printToPdf(html, pdfPath);
    co_await std::move(printing);
    co_return double(timer.nsecsElapsed()) / 1e6;
}

QCoro::Task<int> run(QTextStream &out)
{
    const QString receiptTemplate =
        ReceiptFixture::readText(QStringLiteral(VENDORA_SOURCE_DIR "/tests/pos_v3/controllers/receipt/receipt_template.html"));
    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("receipt.pdf"));
    QCoro::Task<double> first = printOnce(receiptTemplate, pdfPath);
    const double cold = co_await std::move(first);
    std::vector<double> warm;
    for (int print = 0; print < warmPrints; ++print) {
        QCoro::Task<double> next = printOnce(receiptTemplate, pdfPath);
        warm.push_back(co_await std::move(next));
    }
    std::ranges::sort(warm);
    out << "Receipt from template to PDF, cold: " << cold << " ms (target < 1500 ms)\n";
    out << "Receipt from template to PDF, warm over " << warmPrints << " prints: median " << warm[warm.size() / 2] << " ms, slowest "
        << warm.back() << " ms (target < 300 ms)\n";
    co_return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vendora.info=false"));
    QTextStream out(stdout);
    return QCoro::waitFor(run(out));
}
