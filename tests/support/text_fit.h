#pragma once

#include <QGlyphRun>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QTextLayout>

#include <functional>

// Layout checks over the texts a view shows: those cut short, those whose one word was broken over
// lines, those that run out of their place, and where their percent signs are drawn.
namespace TextFit {

// The shown texts under the item that are cut short.
inline QStringList truncated(QQuickItem *item)
{
    QStringList cut;
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->property("truncated").toBool())
            cut << child->property("text").toString();
        cut << truncated(child);
    }
    return cut;
}

// The shown texts under the item that are one word and yet take more than one line.
inline QStringList brokenWords(QQuickItem *item)
{
    QStringList broken;
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible())
            continue;
        const QString text = child->property("text").toString().trimmed();
        if (child->inherits("QQuickText") && !text.isEmpty() && !text.contains(u' ') && child->property("lineCount").toInt() > 1)
            broken << text;
        broken << brokenWords(child);
    }
    return broken;
}

// The shown texts under the item whose lines need more room than their own box, or whose box
// reaches beyond the item's: texts running into a neighbour.
inline QStringList spilled(QQuickItem *item)
{
    const QRectF bounds = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(-0.5, -0.5, 0.5, 0.5);
    QStringList spill;
    const std::function<void(QQuickItem *)> visit = [&](QQuickItem *parent) {
        for (QQuickItem *child : parent->childItems()) {
            if (!child->isVisible())
                continue;
            const QString text = child->property("text").toString();
            if (child->inherits("QQuickText") && !text.isEmpty()) {
                const QRectF box = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
                if (!bounds.contains(box) || child->property("contentWidth").toReal() > child->width() + 0.5
                    || child->property("contentHeight").toReal() > child->height() + 0.5)
                    spill << text;
            }
            visit(child);
        }
    };
    visit(item);
    return spill;
}

// Where the glyph of a laid out text's character is drawn: a cursor is ambiguous where directions meet.
[[nodiscard]] inline qreal glyphX(const QTextLayout &layout, qsizetype at)
{
    return layout.glyphRuns(int(at), 1).value(0).positions().value(0).x();
}

// The shown texts that hold a percentage, each as its number and where its "%" is drawn: "after"
// when right of the number's last digit, as a label lays the text out (its direction from its first
// letter).
inline QStringList percentPlaces(QQuickItem *item)
{
    QStringList places;
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible())
            continue;
        places << percentPlaces(child);
        QString text = child->property("text").toString();
        if (!child->inherits("QQuickText") || !text.contains(QLatin1Char('%')))
            continue;
        if (Qt::mightBeRichText(text)) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        const qsizetype sign = text.indexOf(QLatin1Char('%'));
        if (sign < 1 || !text.at(sign - 1).isDigit())
            continue;
        qsizetype start = sign - 1;
        while (start > 0 && (text.at(start - 1).isDigit() || text.at(start - 1) == QLatin1Char('.')))
            --start;
        QTextLayout layout(text, child->property("font").value<QFont>());
        layout.beginLayout();
        layout.createLine().setLineWidth(100000);
        layout.endLayout();
        places << text.mid(start, sign - start)
                      + (glyphX(layout, sign) > glyphX(layout, sign - 1) ? QStringLiteral(" after") : QStringLiteral(" before"));
    }
    return places;
}

} // namespace TextFit
