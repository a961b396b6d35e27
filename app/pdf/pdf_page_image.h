#pragma once

#include <QQuickPaintedItem>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QPdfDocument;

// One page of a PDF document drawn at the item's size on white paper.
class PdfPageImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY documentChanged)
    // Height over width of the page, for a view that sizes it to its width.
    Q_PROPERTY(qreal aspectRatio READ aspectRatio NOTIFY documentChanged)

public:
    explicit PdfPageImage(QQuickItem *parent = nullptr);

    [[nodiscard]] QObject *document() const;
    void setDocument(QObject *document);
    [[nodiscard]] int page() const { return m_page; }
    void setPage(int page);
    [[nodiscard]] qreal aspectRatio() const;

    void paint(QPainter *painter) override;

signals:
    void documentChanged();

private:
    QPointer<QPdfDocument> m_document;
    int m_page = 0;
};
