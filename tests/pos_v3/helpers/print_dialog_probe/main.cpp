// Shows the app's print dialog in the language given and saves its picture to the file given; then
// prints, for each shown button, "<text>\t<left>\t<right>": how many pixels stand between the
// button's edges and the first and last columns its text is drawn in (-1 when nothing is drawn).
// The test programs run without widgets, which the dialog needs.

#include "app_localizations.h"
#include "app_theme/app_fonts.h"
#include "pos_v3/helpers/system_print_dialog.h"

#include <QApplication>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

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

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 3)
        return 2;
    AppFonts::load();
    AppLocalizations::instance().loadTranslations();
    AppLocalizations::instance().setCurrentLanguage(QString::fromLocal8Bit(argv[1]));
    QPrinter printer;
    SystemPrintDialog dialog(&printer);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return 3;
    if (!dialog.grab().save(QString::fromLocal8Bit(argv[2])))
        return 4;
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (!button->isVisible())
            continue;
        const QImage image = button->grab().toImage();
        const auto [first, last] = textColumns(image);
        std::printf("%s\t%d\t%d\n", qPrintable(button->text()), first, last < 0 ? -1 : image.width() - 1 - last);
    }
    return 0;
}
