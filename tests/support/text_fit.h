#pragma once

#include <QQuickItem>
#include <QString>
#include <QStringList>

#include <functional>

// Layout checks over the texts a view shows: those cut short, those whose one word was broken over
// lines, and those that run out of their place.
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

} // namespace TextFit
