/*
 * Paints one page of a shared QPdfDocument and tells bindings when document, page or ratio may
 * have changed. The document is held through a QPointer, so one destroyed elsewhere reads as null
 * and the item paints just its white fill.
 */
#include "pdf/pdf_page_image.h"

#include <QPainter>
#include <QPdfDocument>

PdfPageImage::PdfPageImage(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setFillColor(Qt::white);
}

QObject *PdfPageImage::document() const
{
    return m_document;
}

void PdfPageImage::setDocument(QObject *document)
{
    // An object of another type casts to null and so clears the document.
    auto *pdf = qobject_cast<QPdfDocument *>(document);
    if (m_document == pdf)
        return;
    // Without this the former document's status changes would still repaint the item.
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = pdf;
    // Page count and page sizes change as the document loads, so the ratio must be read again and
    // the page redrawn.
    if (m_document)
        connect(m_document, &QPdfDocument::statusChanged, this, [this] {
            emit documentChanged();
            update();
        });
    emit documentChanged();
    update();
}

void PdfPageImage::setPage(int page)
{
    if (m_page == page)
        return;
    m_page = page;
    emit documentChanged();
    update();
}

qreal PdfPageImage::aspectRatio() const
{
    if (!m_document || m_page >= m_document->pageCount())
        return 1.414;
    // A page of 600 by 800 points gives about 1.333. The fallback covers a zero width, which would
    // otherwise be a divisor.
    const QSizeF size = m_document->pagePointSize(m_page);
    return size.width() > 0 ? size.height() / size.width() : 1.414;
}

void PdfPageImage::paint(QPainter *painter)
{
    // The page count is 0 until a document is loaded, so the default page 0 is skipped as well.
    if (!m_document || m_page >= m_document->pageCount() || width() < 1 || height() < 1)
        return;
    const QSize size(qRound(width()), qRound(height()));
    // The renderer leaves the paper transparent; the item's fill is the white paper under it.
    painter->drawImage(QRect(QPoint(0, 0), size), m_document->render(m_page, size));
}
