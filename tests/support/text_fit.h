#pragma once

#include <QQuickItem>
#include <QString>
#include <QStringList>

// Layout checks over the texts a view shows: those cut short, and those whose one word was broken
// over lines.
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

} // namespace TextFit
