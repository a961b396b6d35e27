// Shows the app's print dialog in the language given and saves its picture to the file given; then
// prints, for each shown button, "<text>\t<left>\t<right>": how many pixels stand between the
// button's edges and the first and last columns its text is drawn in (-1 when nothing is drawn).
// With "overwrite" after them, the dialog prints to a file that exists, and the question whether to
// overwrite it is pictured and measured instead.
// The test programs run without widgets, which the dialog needs.

#include "app_localizations.h"
#include "app_theme/app_fonts.h"
#include "pos_v3/helpers/system_print_dialog.h"
#include "support/test_time.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// The dark columns of the button's middle band: its text (the frame, focus mark and icons are lighter).
std::pair<int, int> textColumns(const QImage &image)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
            if (qGray(image.pixel(x, y)) < 60) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// The window's picture and its buttons' margins; false when the picture could not be saved.
bool report(QWidget &window, const QString &picture)
{
    if (!window.grab().save(picture))
        return false;
    for (QPushButton *button : window.findChildren<QPushButton *>()) {
        if (!button->isVisible())
            continue;
        const QImage image = button->grab().toImage();
        const auto [first, last] = textColumns(image);
        std::printf("%s\t%d\t%d\n", qPrintable(button->text()), first, last < 0 ? -1 : image.width() - 1 - last);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 3 && argc != 4)
        return 2;
    const bool overwrite = argc == 4 && QString::fromLocal8Bit(argv[3]) == QStringLiteral("overwrite");
    AppFonts::load();
    AppLocalizations::instance().loadTranslations();
    AppLocalizations::instance().setCurrentLanguage(QString::fromLocal8Bit(argv[1]));
    const QString picture = QString::fromLocal8Bit(argv[2]);
    QPrinter printer;
    QTemporaryFile existing(QDir::tempPath() + QStringLiteral("/receipt-XXXXXX.pdf"));
    if (overwrite) {
        if (!existing.open())
            return 5;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(existing.fileName());
    }
    SystemPrintDialog dialog(&printer);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog, TestTime::limit(5000)))
        return 3;
    if (!overwrite)
        return report(dialog, picture) ? 0 : 4;
    // Print asks first and waits for the answer: the question is pictured, then answered "no".
    int status = 6;
    QTimer asked;
    QObject::connect(&asked, &QTimer::timeout, [&] {
        auto *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!question || !QTest::qWaitForWindowExposed(question, TestTime::limit(5000)))
            return;
        asked.stop();
        status = report(*question, picture) ? 0 : 4;
        question->reject();
    });
    asked.start(50);
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    if (!buttons || !buttons->button(QDialogButtonBox::Ok))
        return 7;
    buttons->button(QDialogButtonBox::Ok)->click();
    return status;
}
