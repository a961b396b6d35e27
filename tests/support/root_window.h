#pragma once

#include "support/log_capture.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The app's real root window for view tests: loaded, shown at a size, and searched for the
// controllers its pages made.
namespace RootWindow {

// Loads Main.qml into `engine` and shows it; fails the test with the log when it does not load.
inline QQuickWindow *show(QQmlApplicationEngine &engine, const LogCapture &log, QSize size)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Vendora/Main.qml")));
    if (engine.rootObjects().isEmpty()) {
        ADD_FAILURE() << log.lines().join(QLatin1Char('\n')).toStdString();
        return nullptr;
    }
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    window->resize(size);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window, TestTime::limit(5000)));
    return window;
}

// A controller made in QML hangs off the visual item that declares it.
template<typename T>
T *findIn(QQuickItem *item)
{
    if (auto *found = item->findChild<T *>(QString(), Qt::FindDirectChildrenOnly))
        return found;
    for (QQuickItem *child : item->childItems()) {
        if (T *found = findIn<T>(child))
            return found;
    }
    return nullptr;
}

// Waits up to five seconds for a page of the window to make a controller of type T.
template<typename T>
T *waitFor(QQuickWindow &window)
{
    T *found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = findIn<T>(window.contentItem())) != nullptr; }, TestTime::limit(5000));
    return found;
}

} // namespace RootWindow
