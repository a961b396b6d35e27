#include "system_print_dialog.h"

#include <QPushButton>

SystemPrintDialog::SystemPrintDialog(QPrinter *printer, QWidget *parent) : QPrintDialog(printer, parent)
{
    // Right to left, Qt's styles set the text of a button with an icon against the button's far
    // edge, where its first letters are cut off; without the icon the text stands in the middle.
    if (layoutDirection() == Qt::RightToLeft) {
        for (QPushButton *button : findChildren<QPushButton *>())
            button->setIcon(QIcon());
    }
}
