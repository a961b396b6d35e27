/*
 * Follows a receipt from its template to paper: a cart and a sale are rendered to HTML, the
 * headless browser lays that out as a PDF, and the print service sends it to a printer after a
 * dialog. The early tests compare the HTML and its sums, the later ones read the PDFs back with
 * pdfinfo and pdftotext, so those programs must be installed. No real printer or dialog takes
 * part, as PrinterStandIn replaces both. The last tests concern the renderer that receipts share,
 * including what happens when its process is killed.
 */
#include "pos_v3/controllers/pos_printer_controller.h"

#include "app_localizations.h"
#include "app_model.h"
#include "controls/print_helper.h"
#include "pos_v3/controllers/receipt_fixture.h"
#include "pos_v3/helpers/headless_browser.h"
#include "pos_v3/helpers/print_service.h"
#include "pos_v3/helpers/receipt_print_error.h"
#include "pos_v3/models/pos_cart.h"
#include "support/await.h"
#include "support/local_zone.h"
#include "support/log_capture.h"
#include "support/screenshots.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <csignal>

namespace {

// VENDORA_TEST_DATA must be a string literal, because it is joined with the folder name at compile
// time.
const QString kFolder = QStringLiteral(VENDORA_TEST_DATA "/receipt");
// 35 pixels at 96 per inch, in PDF points.
constexpr double kMarginPoints = 35.0 * 72 / 96;

// Template, cart, customer and sale all come from the fixture. The receipt prints local time, so
// the text matches the golden file only under the time zone that ReceiptTest sets.
QString fixtureHtml()
{
    const ReceiptCart cart = ReceiptFixture::cart();
    return POSPrinterController::renderTransactionReceipt(QStringLiteral("Sara Al-Harbi"), cart, *ReceiptFixture::customer(), false,
                                                          ReceiptFixture::readText(kFolder + QStringLiteral("/receipt_template.html")),
                                                          ReceiptFixture::sale(cart));
}

// Returns standard output only. A program that cannot be started gives an empty text, which makes
// the callers' searches for expected words fail.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(TestTime::limit(30000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The render processes of this program's receipt renderer: Chromium forks them from a zygote
// process of its own, so they are the zygote's children among the program's descendants.
QList<qint64> receiptRenderers()
{
    // The arguments in this file are separated by zero bytes, which a search for one argument does
    // not mind. A process that has ended in the meantime gives an empty answer.
    const auto commandLineOf = [](qint64 pid) {
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Answers 0 for a process that is gone, which also ends the walk up the ancestors.
    const auto parentOf = [](qint64 pid) -> qint64 {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        // "pid (name) state parent ...": the name may hold blanks and parentheses.
        const QByteArray line = stat.readAll();
        // Cuts after the last closing parenthesis and the blank behind it. From "42 (a b) c) S 7
        // 1" this leaves "S 7 1", whose second field, 7, is the parent.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
    };
    QList<qint64> found;
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const qint64 pid = entry.toLongLong();
        // Entries of /proc that are not numbers turn into 0 and are passed over, as is a process
        // whose parent is not a zygote.
        if (pid <= 0 || !commandLineOf(parentOf(pid)).contains("--type=zygote"))
            continue;
        // Climbs from parent to parent until it meets this program or reaches process 1. Renderers
        // of other programs on the machine are left out, which matters because a test kills the
        // processes found here.
        for (qint64 ancestor = parentOf(pid); ancestor > 1; ancestor = parentOf(ancestor)) {
            if (ancestor == self) {
                found << pid;
                break;
            }
        }
    }
    return found;
}

class ReceiptTest : public ::testing::Test
{
protected:
    void SetUp() override { AppLocalizations::instance().loadTranslations(); }

    // Riyadh's offset, so the printed local time is the same wherever the tests run.
    LocalZone m_zone{"UTC-3"};
    QTemporaryDir m_dir;
};

// A print service whose printer writes a PDF file and whose dialog answers as the test says.
struct PrinterStandIn
{
    explicit PrinterStandIn(const QString &outputPath, bool accept)
    {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(outputPath);
        service = std::make_shared<PrintService>(printer, [this, accept](QPrinter &) -> QCoro::Task<bool> {
            ++dialogsShown;
            // Counts the folders in the temporary directory while the dialog is open. The number
            // means something only when a test has pointed that directory at a place of its own.
            pdfsWhileAsked = QDir(QDir::tempPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
            co_return accept;
        });
    }

    std::shared_ptr<QPrinter> printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    std::shared_ptr<PrintService> service;
    int dialogsShown = 0;
    // Stays at -1 when no dialog was shown, which differs from a dialog shown with no folder
    // present.
    qsizetype pdfsWhileAsked = -1;
};

} // namespace

TEST_F(ReceiptTest, FixtureSaleRendersToItsGoldenHtml)
{
    const QString goldenPath = kFolder + QStringLiteral("/receipt_golden.html");
    const QString html = fixtureHtml();
    // With the variable set, the golden file is rewritten from the present output and the
    // comparison below then passes, so the changed file itself has to be read. The block closes
    // the file before it is read again.
    if (qEnvironmentVariableIsSet("VENDORA_UPDATE_GOLDEN")) {
        QFile golden(goldenPath);
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(html.toUtf8());
    }
    EXPECT_EQ(html, ReceiptFixture::readText(goldenPath));
}

TEST_F(ReceiptTest, ReceiptValuesFollowTheSaleAndTheCart)
{
    ReceiptCart cart = ReceiptFixture::cart();
    POSTransaction sale = ReceiptFixture::sale(cart);
    sale.transactionType = QStringLiteral("Exchange");
    sale.serverTransactionId.reset();
    // Both payments stay in the list with nothing paid: has_payment is then false, while the
    // payments section still prints a row for each.
    for (POSPayment &payment : sale.payments)
        payment.paidAmount = 0;
    auto customer = ReceiptFixture::customer();
    customer->phone.reset();
    const auto render = [&](const char *text) {
        return POSPrinterController::renderTransactionReceipt(QStringLiteral("Sara"), cart, *customer, true, QString::fromUtf8(text), sale);
    };

    EXPECT_EQ(render("{{transaction_type}}"), QStringLiteral("Exchange"));
    // A value that is not set and a key that the receipt does not have both print as nothing and
    // do not fail.
    EXPECT_EQ(render("[{{server_transaction_id}}][{{customer_phone}}][{{no_such_key}}]"), QStringLiteral("[][][]"));
    EXPECT_EQ(render("{{^has_payment}}unpaid{{/has_payment}}{{#payments}};{{payment_method}} {{paid_amount}} {{^has_amount}}none{{/has_amount}}{{/payments}}"),
              QStringLiteral("unpaid;Cash 0.00 none;Card 0.00 none"));
    // Despite its name, unit_total_price covers the whole line: for a quantity of 2.0 it prints
    // 23.00, the same as line_total.
    EXPECT_EQ(render("{{#items}}{{qty}}={{unit_total_price}}={{line_total}},{{line_grand_total}}={{line_taxed_total}};{{/items}}"),
              QStringLiteral("2.0=23.00=23.00,23.60=23.60;1.5=34.50=34.50,35.40=35.40;1.0=5.75=5.75,5.90=5.90;"));
    // Two braces escape the value for HTML, three print it as it is.
    EXPECT_EQ(render("{{customer_name}}|{{{customer_name}}}"), QStringLiteral("محمد &lt;Ali&gt; &amp; Sons|محمد <Ali> & Sons"));
    // The zone text UTC-3 has the POSIX sign, which means three hours ahead of UTC, so 14:08 is
    // printed as 17:08.
    EXPECT_EQ(render("{{timestamp_utc}}|{{timestamp_local}}|{{time}}|{{#is_offline}}offline{{/is_offline}}"),
              QStringLiteral("2026-12-13T14:08:30.250Z|2026-12-13T17:08:30.250|Sun, 13 Dec 2026 @ 5:08 PM|offline"));
}

TEST_F(ReceiptTest, ThePrintedLinesOfASaleAddUpToItsPrintedTotal)
{
    // Water at 7.25 and a strip at 12.50 under 14 % VAT: each line's tax falls on half a cent.
    const LocalizedObject currency(QStringLiteral("EGP"), QStringLiteral("EGP"));
    const QList<CartLineTax> vat{CartLineTax{QStringLiteral("VAT"), 14, false}};
    POSCart cart;
    for (const auto &[code, rate] : {std::pair{QStringLiteral("WATER"), 7.25}, std::pair{QStringLiteral("PARA"), 12.5}}) {
        POSItem item(code, code);
        item.priceListRate = rate;
        // The last argument is the cart's size before the line goes in, so the lines are numbered
        // 0 and 1.
        cart.addCartLine(CartLine::fromItem(vat, currency, item, int(cart.lines().size())));
    }
    cart.setDiscountPercent(10);
    // Taken after the discount is set, because the receipt is made from the cart as it stands at
    // this moment.
    const ReceiptCart receipt = ReceiptCart::fromCart(cart);
    POSTransaction sale = ReceiptFixture::sale(receipt);
    // The sale gets the discount the cart worked out, so the printed discount and the printed
    // lines belong to the same sums.
    sale.grandTotalDiscountValue = cart.discountValue();
    const QString html = POSPrinterController::renderTransactionReceipt(
        QStringLiteral("Sara"), receipt, *ReceiptFixture::customer(), false, ReceiptFixture::readText(kFolder + QStringLiteral("/receipt_template.html")),
        sale);

    // Finds the amount in the cell right after the label. The label goes into the pattern
    // unescaped, so it must be plain words; one that is not found gives an empty text, which
    // counts as 0 when turned into a number.
    const auto printed = [&html](const QString &label) {
        const QRegularExpression row(QStringLiteral("<td>%1</td><td class=\"amount\">([-0-9.]+)</td></tr>").arg(label));
        return row.match(html).captured(1);
    };
    // Passes over four amount cells after the item's title and captures the fifth, which ends the
    // row.
    const QRegularExpression itemRow(QStringLiteral("<div class=\"muted\">[^<]*</div></td>(?:<td class=\"amount\">[^<]*</td>){4}"
                                                    "<td class=\"amount\">([-0-9.]+)</td></tr>"));
    // Adds in whole cents to keep binary fractions out of the sum. Water is 7.25 * 1.14 = 8.265,
    // printed as 8.27, and the strip is 14.25, so 827 + 1425 = 2252.
    qint64 lineCents = 0;
    int lines = 0;
    for (auto match = itemRow.globalMatch(html); match.hasNext(); ++lines)
        lineCents += qRound64(match.next().captured(1).toDouble() * 100);
    // Stops here when the pattern no longer fits the template, before a sum over the wrong rows is
    // compared.
    ASSERT_EQ(lines, 2);
    EXPECT_EQ(QString::number(lineCents / 100.0, 'f', 2), printed(QStringLiteral("Total")));
    EXPECT_EQ(printed(QStringLiteral("Total")), QStringLiteral("22.52"));
    const qint64 total = qRound64(printed(QStringLiteral("Total")).toDouble() * 100);
    EXPECT_EQ(total - qRound64(printed(QStringLiteral("Discount")).toDouble() * 100),
              qRound64(printed(QStringLiteral("Grand total")).toDouble() * 100));
    // Net total and tax are the amounts before the discount: together they make 22.52, the Total,
    // and not the grand total.
    EXPECT_EQ(qRound64(printed(QStringLiteral("Net total")).toDouble() * 100) + qRound64(printed(QStringLiteral("Tax")).toDouble() * 100), total);
}

TEST_F(ReceiptTest, FixtureReceiptIsAnA4PdfWithItsMarginsAndText)
{
    const QString pdf = m_dir.filePath(QStringLiteral("receipt.pdf"));
    await(HeadlessBrowser::printToPdf(fixtureHtml(), pdf));

    // A4 is about 595.28 by 841.89 points, and the pattern lets the width come out as 594 or 595
    // and a fraction.
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Page size:\\s+59[45]\\.\\d+ x 841\\.\\d+ pts \\(A4\\)"))));
    // pdftotext marks right-to-left runs with embedding characters; the words themselves are what counts.
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).remove(QRegularExpression(QStringLiteral("[\\x{202A}-\\x{202E}]")));
    // Each text is searched from where the one before it was found, so the order on the page is
    // checked too. A missing text leaves the position as it is, and the rest are still looked for.
    qsizetype at = 0;
    for (const QString &expected : {QStringLiteral("Sales - المبيعات"), QStringLiteral("Sun, 13 Dec 2026 @ 5:08 PM"), QStringLiteral("Green Tea"),
                                   QStringLiteral("قهوة عربية"), QStringLiteral("تمر سكري"), QStringLiteral("64.90"),
                                   QStringLiteral("6.49"), QStringLiteral("58.41")}) {
        const qsizetype found = text.indexOf(expected, at);
        EXPECT_GE(found, 0) << expected.toStdString() << " not in order in:\n" << text.toStdString();
        at = std::max(at, found);
    }

    // Every word lies inside the margins on the left and the top, and the body starts right at them.
    const QString boxes = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                            QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    // Starts far beyond a page's edge, so a PDF without words fails the margin checks.
    double left = 1e9;
    double top = 1e9;
    for (const QRegularExpressionMatch &word : QRegularExpression(QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"")).globalMatch(boxes)) {
        left = std::min(left, word.captured(1).toDouble());
        top = std::min(top, word.captured(2).toDouble());
    }
    // The margin is 35 * 72 / 96 = 26.25 points, so the leftmost word must start between 23.25 and
    // 29.25 and the topmost between 20.25 and 32.25.
    EXPECT_NEAR(left, kMarginPoints, 3);
    EXPECT_NEAR(top, kMarginPoints, 6);

    const auto pages = PrintHelper::pageImages(pdf, 96);
    ASSERT_TRUE(pages && !pages->isEmpty());
    // The picture is for a person to look at; the test only checks that it could be saved.
    EXPECT_TRUE(pages->first().save(Screenshots::outputDir() + QStringLiteral("/receipt_first_page.png")));
}

TEST_F(ReceiptTest, PrintGoesToThePrinterFromAPrivateFileThatIsRemovedAfterwards)
{
    const QByteArray previousTemp = qgetenv("TMPDIR");
    // Qt takes its temporary directory from this variable on Unix. With it set to the test's own
    // folder, the folders counted there, during the dialog and afterwards, come from this print
    // alone.
    qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    const QString output = m_dir.filePath(QStringLiteral("printed.pdf"));
    PrinterStandIn standIn(output, true);
    POSPrinterController controller(standIn.service);
    const ReceiptCart cart = ReceiptFixture::cart();
    AppModel user(nullptr);

    const bool printed = await(controller.printTransactionReceipt(user, cart, *ReceiptFixture::customer(), false,
                                                                  ReceiptFixture::readText(kFolder + QStringLiteral("/receipt_template.html")),
                                                                  ReceiptFixture::sale(cart)));
    // Lists folders only, so the printed PDF, a plain file in the same place, is not taken for
    // something left behind.
    const QStringList leftInTemp = QDir(m_dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Put back before the expectations, so later tests do not work in a folder that goes away with
    // this one.
    qputenv("TMPDIR", previousTemp);

    EXPECT_TRUE(printed);
    // One folder exists while the dialog waits and none after the print, which shows that the file
    // is made before the question and removed after the answer.
    EXPECT_EQ(standIn.pdfsWhileAsked, 1);
    EXPECT_TRUE(leftInTemp.isEmpty()) << leftInTemp.join(u' ').toStdString();
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {output}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\n"))));
}

TEST_F(ReceiptTest, CancelledDialogAnswersFalseAndPrintsNothing)
{
    const QString output = m_dir.filePath(QStringLiteral("printed.pdf"));
    PrinterStandIn standIn(output, false);
    POSPrinterController controller(standIn.service);

    EXPECT_FALSE(await(controller.printReceipt(QStringLiteral("<p>Payment entry PE-0001</p>"))));
    EXPECT_EQ(standIn.dialogsShown, 1);
    EXPECT_FALSE(QFile::exists(output));
}

TEST_F(ReceiptTest, BrokenTemplateFailsWithItsReasonBeforeAnyDialog)
{
    PrinterStandIn standIn(m_dir.filePath(QStringLiteral("printed.pdf")), true);
    POSPrinterController controller(standIn.service);
    const ReceiptCart cart = ReceiptFixture::cart();
    AppModel user(nullptr);

    // The items section is opened and not closed. Rendering comes before the dialog, so the
    // failure carries the template's reason and the dialog count stays at 0.
    const auto failure = awaitFailure(controller.printTransactionReceipt(user, cart, *ReceiptFixture::customer(), false,
                                                                         QStringLiteral("{{#items}}{{title}}"), ReceiptFixture::sale(cart)));
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("Unclosed section"), std::string::npos) << *failure;
    EXPECT_EQ(standIn.dialogsShown, 0);
}

TEST_F(ReceiptTest, ServiceHtmlRunsNoScriptAndLoadsNothingFromOutside)
{
    QTcpServer outside;
    ASSERT_TRUE(outside.listen(QHostAddress::LocalHost));
    // The server listens on a free port picked by the system, and the one arg call puts it into
    // both addresses.
    const QString html = QStringLiteral("<link rel=\"stylesheet\" href=\"http://127.0.0.1:%1/style.css\">"
                                        "<img src=\"http://127.0.0.1:%1/logo.png\">"
                                        "<p>Payment entry</p><script>document.write('SCRIPT RAN');</script>")
                             .arg(outside.serverPort());
    const QString pdf = m_dir.filePath(QStringLiteral("entry.pdf"));

    await(HeadlessBrowser::printToPdf(html, pdf));

    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Shows that the page was printed at all; without this, the missing script text would prove
    // nothing.
    EXPECT_TRUE(text.contains(QStringLiteral("Payment entry")));
    EXPECT_FALSE(text.contains(QStringLiteral("SCRIPT RAN")));
    EXPECT_FALSE(outside.waitForNewConnection(100));
}

// Receipts share one kept page: asked together, while the renderer is still starting, each gets
// its own text in its own file.
TEST_F(ReceiptTest, ReceiptsAskedTogetherTakeTheirTurnOnTheKeptPage)
{
    HeadlessBrowser::warmUp();
    QStringList pdfs;
    std::vector<QCoro::Task<>> printing;
    for (int receipt = 0; receipt < 3; ++receipt) {
        pdfs << m_dir.filePath(QStringLiteral("receipt-%1.pdf").arg(receipt));
        // A QCoro task starts when it is made and not when it is awaited, so all three receipts
        // are under way before the first wait.
        printing.push_back(HeadlessBrowser::printToPdf(QStringLiteral("<p>Receipt number %1</p>").arg(receipt), pdfs.back()));
    }
    for (std::size_t receipt = 0; receipt < printing.size(); ++receipt) {
        // Tasks can be moved but not copied, so each is moved out of the vector to be awaited.
        await(std::move(printing[receipt]));
        EXPECT_TRUE(run(QStringLiteral("pdftotext"), {pdfs.at(qsizetype(receipt)), QStringLiteral("-")})
                        .contains(QStringLiteral("Receipt number %1").arg(receipt)));
    }
}

// A renderer that stops, between receipts or in the middle of one, is reported; the receipt it was
// laying out fails, and the next receipt gets a new renderer and prints.
TEST_F(ReceiptTest, ARendererThatStopsIsReportedAndTheNextReceiptGetsANewOne)
{
    const LogCapture log;
    // Counts the reports so far. The log runs over both rounds, so a round compares with its own
    // earlier count and not with zero.
    const auto reports = [&] { return log.lines().filter(QStringLiteral("The receipt renderer stopped")).size(); };
    for (const bool midReceipt : {false, true}) {
        SCOPED_TRACE(midReceipt ? "in the middle of a receipt" : "between receipts");
        // Printing once makes sure that a renderer is running, so there is a process to find and
        // stop.
        await(HeadlessBrowser::printToPdf(QStringLiteral("<p>Before</p>"), m_dir.filePath(QStringLiteral("before.pdf"))));
        const QList<qint64> renderers = receiptRenderers();
        ASSERT_FALSE(renderers.isEmpty());
        const qsizetype reported = reports();
        // Kills the processes listed before the receipt was started. SIGKILL cannot be caught, so
        // the renderer gets no chance to finish its work.
        const auto stop = [&] {
            for (const qint64 renderer : renderers)
                ::kill(pid_t(renderer), SIGKILL);
        };
        if (midReceipt) {
            // The task is already under way when it is returned, so the kill falls between its
            // start and its end.
            auto printing = HeadlessBrowser::printToPdf(fixtureHtml(), m_dir.filePath(QStringLiteral("cut.pdf")));
            stop();
            const std::optional<std::string> failure = awaitFailure(std::move(printing));
            ASSERT_TRUE(failure);
            EXPECT_NE(failure->find("renderer stopped"), std::string::npos) << *failure;
        } else {
            stop();
        }
        // The report comes through the event loop some time after the kill, so it is waited for
        // before the next receipt is asked.
        EXPECT_TRUE(QTest::qWaitFor([&] { return reports() > reported; }, TestTime::limit(10000)));

        const QString next = m_dir.filePath(QStringLiteral("next.pdf"));
        // The renderers found earlier are dead, so this text can only come from a new one.
        await(HeadlessBrowser::printToPdf(QStringLiteral("<p>Next receipt</p>"), next));
        EXPECT_TRUE(run(QStringLiteral("pdftotext"), {next, QStringLiteral("-")}).contains(QStringLiteral("Next receipt")));
    }
}
