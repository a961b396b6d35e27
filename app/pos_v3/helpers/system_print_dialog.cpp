#include "system_print_dialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Right to left, Qt's styles set the text of a button with an icon against the button's far
// edge, where its first letters are cut off; without the icon the text stands in the middle.
void dropButtonIcons(QWidget &window)
{
    for (QPushButton *button : window.findChildren<QPushButton *>())
        button->setIcon(QIcon());
}

} // namespace

SystemPrintDialog::SystemPrintDialog(QPrinter *printer, QWidget *parent) : QPrintDialog(printer, parent)
{
    if (layoutDirection() != Qt::RightToLeft)
        return;
    dropButtonIcons(*this);
    // The dialog's questions are windows of their own, made as they are asked.
    qApp->installEventFilter(this);
}

bool SystemPrintDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *question = event->type() == QEvent::Show ? qobject_cast<QMessageBox *>(watched) : nullptr;
    for (QWidget *owner = question ? question->parentWidget() : nullptr; owner; owner = owner->parentWidget()) {
        if (owner == this) {
            dropButtonIcons(*question);
            break;
        }
    }
    return QPrintDialog::eventFilter(watched, event);
}
