/*
 * Prints a PDF by drawing its pages into images and painting these onto a printer. The overload
 * with only a path checks for a default printer and hands its own QPrinter to the other one, which
 * renders on a worker thread and then paints page by page. Failures to load, begin or change the
 * page are logged and answered with false.
 */
#include "controls/print_helper.h"

#include "logger_with_tag.h"

#include <QCoroFuture>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

// Finer than any receipt or office printer needs, and small enough to keep a page in memory.
constexpr int kMaxRenderDotsPerInch = 300;

const LoggerWithTag &logger()
{
    static const LoggerWithTag instance = makeLogger(QStringLiteral("PrintHelper"));
    return instance;
}

} // namespace

std::optional<QList<QImage>> PrintHelper::pageImages(const QString &path, int dotsPerInch)
{
    QPdfDocument document(nullptr);
    // A document without pages counts as unreadable too, so a returned list has at least one
    // image.
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
        return std::nullopt;
    QList<QImage> pages;
    for (int page = 0; page < document.pageCount(); ++page) {
        // PDF points are 1/72 inch: a page 144 points wide becomes 600 pixels at 300 dots per
        // inch.
        const QSize size = (document.pagePointSize(page) * dotsPerInch / 72.0).toSize();
        // The renderer leaves the background transparent; paper is white.
        QImage paper(size, QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter painter(&paper);
        painter.drawImage(0, 0, document.render(page, size));
        // Ended before the append, so that no painter is active on the image when the list shares
        // its data.
        painter.end();
        pages.append(paper);
    }
    return pages;
}

QCoro::Task<bool> PrintHelper::printFile(QString path)
{
    if (QPrinterInfo::defaultPrinter().isNull()) {
        logger().error(QStringLiteral("No printer is set up to print ") + path);
        co_return false;
    }
    // Lives in this coroutine's frame, which stays alive during the co_await while the other
    // overload uses it by reference.
    QPrinter printer(QPrinter::HighResolution);
    co_return co_await printFile(std::move(path), printer);
}

QCoro::Task<bool> PrintHelper::printFile(QString path, QPrinter &printer)
{
    const int dotsPerInch = std::min(printer.resolution(), kMaxRenderDotsPerInch);
    // Rendering is the slow part; it runs beside the UI thread, the printer is fed here.
    const std::optional<QList<QImage>> pages = co_await QtConcurrent::run(&PrintHelper::pageImages, path, dotsPerInch);
    if (!pages) {
        logger().error(QStringLiteral("Cannot print %1: it is no readable PDF file").arg(path));
        co_return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        logger().error(QStringLiteral("The printer did not take %1").arg(path));
        co_return false;
    }
    for (qsizetype index = 0; index < pages->size(); ++index) {
        // Beginning the painter already opened the first page, so newPage is due only from the
        // second on. When it fails, index equals the number of pages painted.
        if (index > 0 && !printer.newPage()) {
            logger().error(QStringLiteral("The printer stopped after page %1 of %2").arg(index).arg(path));
            painter.end();
            co_return false;
        }
        const QImage &page = pages->at(index);
        const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
        // Measured in printer pixels, not render pixels, so the image is scaled without
        // distortion: 600 x 800 in an area of 1200 x 2000 becomes 1200 x 1600.
        const QSize fitted = page.size().scaled(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint(0, 0), fitted), page);
    }
    co_return painter.end();
}
