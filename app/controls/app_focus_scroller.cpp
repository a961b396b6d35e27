/*
 * Listens from flickable to window to focused item, and scrolls by setting contentY. A new window
 * replaces the focus connection of the former one.
 */
#include "controls/app_focus_scroller.h"

#include <algorithm>

void AppFocusScroller::setFlickable(QQuickItem *flickable)
{
    if (flickable == m_flickable)
        return;
    disconnect(m_windowConnection);
    m_flickable = flickable;
    if (m_flickable) {
        // The flickable may not be in a window yet or may move to another; follow() accepts null
        // for that.
        m_windowConnection = connect(m_flickable, &QQuickItem::windowChanged, this, &AppFocusScroller::follow);
        follow(m_flickable->window());
    }
    emit flickableChanged();
}

qreal AppFocusScroller::scrolledTo(qreal contentY, qreal viewHeight, qreal itemTop, qreal itemBottom)
{
    if (itemTop < contentY)
        return itemTop;
    // A view of 300 at 100 moves to 140 for an item from 380 to 440. An item from 450 to 850 is
    // taller than the view, so its top, 450, wins over 550.
    if (itemBottom > contentY + viewHeight)
        return std::min(itemTop, itemBottom - viewHeight);
    return contentY;
}

void AppFocusScroller::follow(QQuickWindow *window)
{
    disconnect(m_focusConnection);
    if (window)
        m_focusConnection = connect(window, &QQuickWindow::activeFocusItemChanged, this,
                                    [this, window] { show(window->activeFocusItem()); });
}

void AppFocusScroller::show(QQuickItem *item)
{
    if (!m_flickable || !item || !item->isVisible())
        return;
    auto *content = m_flickable->property("contentItem").value<QQuickItem *>();
    if (!content || !content->isAncestorOf(item))
        return;
    // A field's underline lies just below it, outside the field: the mark is shown with the field.
    constexpr qreal underlineRoom = 8;
    const QRectF shown = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height() + underlineRoom));
    const qreal contentY = m_flickable->property("contentY").toReal();
    const qreal lastY = std::max(0.0, m_flickable->property("contentHeight").toReal() - m_flickable->height());
    // The underline room can reach past the content's end, so the offset is capped: content of
    // 1000 in a view of 300 stops at 700.
    const qreal wanted = std::min(scrolledTo(contentY, m_flickable->height(), shown.top(), shown.bottom()), std::max(lastY, contentY));
    // qFuzzyCompare is unreliable against 0, the offset at the top, so both sides are shifted by
    // 1.
    if (!qFuzzyCompare(wanted + 1, contentY + 1))
        m_flickable->setProperty("contentY", wanted);
}
