/*
 * Checks PrintHelper by rendering and printing a small PDF that is drawn afresh for each test. The
 * fixture writes the sample into a temporary directory, and the tests then read pixels of the
 * rendered pages, reload the printed file to count its pages, or feed in paths that hold no PDF.
 * Printing goes to PDF files in that same directory, so no printer device is needed.
 */
#include "controls/print_helper.h"

#include "support/await.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

// Two A6 pages (298 × 420 points): a black block in the top-left corner of the first, none on the second.
QString writeSample(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("receipt.pdf"));
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A6));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 72 dots per inch one painter unit is one point. With the zero margins the block covers
    // points 0 to 99 from the paper's corner, which the pixel checks rely on.
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, 100, 100), Qt::black);
    writer.newPage();
    painter.drawText(QPointF(20, 200), QStringLiteral("Total 12.50"));
    // Ending the painter completes the PDF on disk before its path is handed out.
    painter.end();
    return path;
}

class PrintHelperTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    // Members are initialised in the order they are declared, so m_dir has to stay above this one.
    const QString m_sample = writeSample(m_dir);
};

} // namespace

TEST_F(PrintHelperTest, PagesArePrintedOnWhitePaper)
{
    const auto pages = PrintHelper::pageImages(m_sample, 72);

    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 2);
    const QImage &first = pages->at(0);
    // A6 is 105 × 148 mm, about 297.6 × 419.5 points, so the rounding may go either way by a
    // pixel.
    EXPECT_NEAR(first.width(), 298, 1);
    EXPECT_NEAR(first.height(), 420, 1);
    EXPECT_EQ(first.pixelColor(50, 50), QColor(Qt::black));
    // Without the white underlay the empty parts would be transparent and print as nothing or black.
    EXPECT_EQ(first.pixelColor(200, 300), QColor(Qt::white));
    // The first page is black at this spot, so white here also shows that the second page was
    // rendered and not the first one again.
    EXPECT_EQ(pages->at(1).pixelColor(5, 5), QColor(Qt::white));
}

TEST_F(PrintHelperTest, PrintsEveryPageAsOneJob)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = m_dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(printed);

    EXPECT_TRUE(await(PrintHelper::printFile(m_sample, printer)));

    QPdfDocument result(nullptr);
    ASSERT_EQ(result.load(printed), QPdfDocument::Error::None);
    EXPECT_EQ(result.pageCount(), 2);
}

TEST_F(PrintHelperTest, RefusesWhatIsNoPdf)
{
    const QString notPdf = m_dir.filePath(QStringLiteral("receipt.html"));
    QFile file(notPdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body>Total</body></html>");
    file.close();

    // Two kinds of refusal: a file that exists but holds HTML, and a path with no file behind it.
    for (const QString &path : {notPdf, m_dir.filePath(QStringLiteral("missing.pdf"))}) {
        EXPECT_FALSE(PrintHelper::pageImages(path, 72)) << path.toStdString();
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath(QStringLiteral("never.pdf")));
        EXPECT_FALSE(await(PrintHelper::printFile(path, printer))) << path.toStdString();
        // A refused file must not start a print job, since a started job would leave an output
        // file behind.
        EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("never.pdf"))));
    }
}
