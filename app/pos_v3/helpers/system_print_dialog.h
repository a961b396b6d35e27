#pragma once

#include <QPrintDialog>

// The system's print dialog as the app shows it, its buttons readable in either reading direction.
class SystemPrintDialog : public QPrintDialog
{
public:
    explicit SystemPrintDialog(QPrinter *printer, QWidget *parent = nullptr);
};
