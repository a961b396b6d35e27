#pragma once

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

class QPrinter;

// Prints PDF files (receipts, documents) with the printing service's default printer and page format.
class PrintHelper
{
public:
    // True when the printer took every page; false when there is no printer or the file is no
    // readable PDF (both logged).
    [[nodiscard]] static QCoro::Task<bool> printFile(QString path);
    // The same onto a given printer.
    [[nodiscard]] static QCoro::Task<bool> printFile(QString path, QPrinter &printer);

    // Each page of the file drawn on white at the given resolution; none when the file is no readable PDF.
    [[nodiscard]] static std::optional<QList<QImage>> pageImages(const QString &path, int dotsPerInch);
};
