#pragma once

#include "controls/app_keyboard_navigation.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

// Whether a person sees where the keyboard is: the focused control in sight, and the window's focus
// ring around it, a text field's focused underline, or the mark a list draws on its keyboard row.
namespace FocusMark {

namespace detail {

[[nodiscard]] inline QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Whether `item` is whole inside every ancestor that clips it (a scrolled form hides what lies
// below its fold), give or take a pixel of rounding.
[[nodiscard]] inline bool inSight(const QQuickItem *item)
{
    const QRectF shown = sceneRect(item);
    for (const QQuickItem *area = item->parentItem(); area; area = area->parentItem()) {
        if (area->clip() && !sceneRect(area).adjusted(-1, -1, 1, 1).contains(shown))
            return false;
    }
    return true;
}

// A kit underline drawn focused, and in sight, inside `item`.
[[nodiscard]] inline bool hasFocusedUnderline(const QQuickItem *item)
{
    if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("AppUnderline")))
        return item->isVisible() && item->property("focused").toBool() && inSight(item);
    for (const QQuickItem *child : item->childItems()) {
        if (hasFocusedUnderline(child))
            return true;
    }
    return false;
}

// A field's underline is its background or a sibling of the field's row: a few levels up hold it.
[[nodiscard]] inline bool fieldMarked(const QQuickItem *field)
{
    const QQuickItem *area = field;
    for (int level = 0; level < 3 && area; ++level, area = area->parentItem()) {
        if (hasFocusedUnderline(area))
            return true;
    }
    return false;
}

// A list marks its keyboard row with its highlight, or the row's card marks itself as current.
[[nodiscard]] inline bool anyCurrent(const QQuickItem *item)
{
    if (item->property("current").toBool())
        return true;
    for (const QQuickItem *child : item->childItems()) {
        if (anyCurrent(child))
            return true;
    }
    return false;
}

[[nodiscard]] inline bool rowMarked(const QQuickItem *focused)
{
    for (const QQuickItem *item = focused; item; item = item->parentItem()) {
        if (!item->inherits("QQuickItemView"))
            continue;
        const auto *highlight = item->property("highlightItem").value<QQuickItem *>();
        if (highlight && highlight->isVisible())
            return true;
        const auto *current = item->property("currentItem").value<QQuickItem *>();
        return current && anyCurrent(current);
    }
    return false;
}

} // namespace detail

// Empty when the focused control of `window` shows its mark; otherwise what is wrong.
[[nodiscard]] inline QString missing(QQuickWindow &window)
{
    const QQuickItem *focused = window.activeFocusItem();
    if (!focused || focused == window.contentItem())
        return QStringLiteral("no control has the keyboard");
    const QString name = focused->objectName().isEmpty() ? QString::fromLatin1(focused->metaObject()->className()) : focused->objectName();
    if (!detail::inSight(focused))
        return name + QStringLiteral(" has the keyboard out of sight");
    if (focused->inherits("QQuickTextInput") || focused->inherits("QQuickTextEdit"))
        return detail::fieldMarked(focused) ? QString() : name + QStringLiteral(" shows no focused underline");
    if (detail::rowMarked(focused))
        return {};
    const auto *ring = window.findChild<AppKeyboardNavigation *>();
    if (ring && ring->focusVisible() && ring->focusRect() == detail::sceneRect(focused))
        return {};
    return name + QStringLiteral(" has the keyboard unmarked");
}

} // namespace FocusMark
