#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// Lays HTML out as A4 PDF pages in Qt WebEngine, inside this process: no scripts run and nothing is
// loaded from outside the page but inline data and the app's bundled fonts. Each call makes its own
// page and ends it before answering.
class HeadlessBrowser
{
public:
    // Writes the PDF to `pdfPath`. Throws ReceiptPrintError when the page does not load or print
    // within 30 seconds, or the file cannot be written.
    static QCoro::Task<> printToPdf(QString html, QString pdfPath);

    // The renderer's helper process when it is present and may be run, else none: without it no
    // receipt can be printed.
    [[nodiscard]] static std::optional<QString> helperProcessPath();
};
