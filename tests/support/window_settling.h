#pragma once

#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QStringList>

#include <algorithm>

// Whether anything in a window still moves: a page sliding in or out, a pop-up opening or closing.
// A tap sent meanwhile may land beside its target, and a picture shows the screen in between.
namespace WindowSettling {

// The class names of what moves now; empty when the window is at rest.
inline QStringList moving(const QQuickWindow &window)
{
    QStringList found;
    for (const QObject *object : window.findChildren<QObject *>()) {
        const bool sliding = object->inherits("QQuickStackView") && object->property("busy").toBool();
        const bool opening = object->inherits("QQuickPopup") && object->property("visible").toBool() != object->property("opened").toBool();
        if (sliding || opening)
            found << QString::fromLatin1(object->metaObject()->className());
    }
    return found;
}

// Whether a pop-up stands fully open in the window.
inline bool popupOpen(const QQuickWindow &window)
{
    const QList<QObject *> objects = window.findChildren<QObject *>();
    return std::any_of(objects.begin(), objects.end(),
                       [](const QObject *object) { return object->inherits("QQuickPopup") && object->property("opened").toBool(); });
}

// Waits until nothing in the window moves.
inline ::testing::AssertionResult settle(const QQuickWindow &window)
{
    return TestTime::waitUntil([&] { return moving(window).isEmpty(); }, 10000,
                               [&] { return QStringLiteral("still moving: ") + moving(window).join(QStringLiteral(", ")); });
}

} // namespace WindowSettling
