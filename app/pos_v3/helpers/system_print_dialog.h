#pragma once

#include <QPrintDialog>

// The system's print dialog as the app shows it, its buttons readable in either reading direction,
// and so are those of the questions it asks (whether to overwrite a file).
class SystemPrintDialog : public QPrintDialog
{
public:
    explicit SystemPrintDialog(QPrinter *printer, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
