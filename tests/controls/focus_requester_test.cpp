/*
 * Loads a small window with a text field and a focus-taking area, then follows the active focus:
 * the area holds it once shown, loses it to the field, and regains it on a click. A key release at
 * the end shows that the area really receives keys.
 */
#include "support/log_capture.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// A focus holder beside another field; the holder's key handler counts the releases it hears.
const char *focusScene = R"(
import QtQuick
import QtQuick.Controls
import Vendora

Window {
    id: window
    property int releases: 0
    width: 400
    height: 300
    visible: true

    TextField { objectName: "other"; x: 0; y: 0; width: 400; height: 40 }
    FocusRequester {
        objectName: "requester"
        x: 0; y: 60; width: 400; height: 240
        Keys.onReleased: window.releases++
        Label { text: "content"; x: 10; y: 10 }
    }
}
)";

} // namespace

TEST(FocusRequester, TakesFocusWhenShownAndBackOnATapAnywhere)
{
    // Declared before the engine, so it is still there to explain a scene that fails to load.
    LogCapture log;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.loadData(focusScene, QUrl(QStringLiteral("qrc:/focus/Scene.qml")));
    ASSERT_FALSE(engine.rootObjects().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    // Active focus exists only in an active window, so the checks below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, TestTime::limit(5000)));
    const QPointer<QQuickItem> requester = window->findChild<QQuickItem *>(QStringLiteral("requester"));
    auto *other = window->findChild<QQuickItem *>(QStringLiteral("other"));
    ASSERT_TRUE(requester && other);
    EXPECT_TRUE(requester->hasActiveFocus());

    other->forceActiveFocus();
    ASSERT_FALSE(requester->hasActiveFocus());
    // The point lies inside the area, which spans y 60 to 300, but well away from its label.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(300, 250));
    EXPECT_TRUE(QTest::qWaitFor([&] { return requester && requester->hasActiveFocus(); }, TestTime::limit(5000)));

    QTest::keyRelease(window, Qt::Key_F2);
    EXPECT_EQ(window->property("releases").toInt(), 1);
}
