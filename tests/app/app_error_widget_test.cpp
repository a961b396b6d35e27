/*
 * Loads a small QML window that holds one AppErrorWidget and counts its dismissals in a property
 * of the window. Two tests send mouse or keyboard input to the card and read that counter; the
 * last one saves pictures in English and Arabic. Each test gets its window from show() and stops
 * with the captured log if the scene did not load.
 */
#include "support/log_capture.h"
#include "support/screenshots.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QTest>

#include <memory>

namespace {

const char *errorCardScene = R"(
import QtQuick
import QtQuick.Controls
import Vendora

Window {
    id: window
    property int dismissals: 0
    width: 400
    height: 160
    visible: true
    color: "#F7F7F8"

    AppErrorWidget {
        objectName: "card"
        x: 16; y: 40
        width: parent.width - 32
        message: "The organisation code, user id or password is not right. Check them and try again, or ask your administrator to reset the password."
        onDismissed: window.dismissals++
    }
}
)";

class AppErrorWidgetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Screenshots::prepareViews(); }

    // Answers null when the scene fails to load. The engine owns the window, so the pointer holds
    // only until the next show() replaces the engine or the fixture ends.
    QQuickWindow *show()
    {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        m_engine->loadData(errorCardScene, QUrl(QStringLiteral("qrc:/errorcard/Scene.qml")));
        if (m_engine->rootObjects().isEmpty())
            return nullptr;
        auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window, TestTime::limit(5000)));
        return window;
    }

    // Declared before the engine, so it is destroyed after it.
    LogCapture m_log;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

} // namespace

TEST_F(AppErrorWidgetTest, SwipingTheCardAwayReportsItOnce)
{
    QQuickWindow *window = show();
    ASSERT_TRUE(window) << m_log.lines().join(QLatin1Char('\n')).toStdString();
    auto *card = window->findChild<QQuickItem *>(QStringLiteral("card"));
    ASSERT_TRUE(card);
    const QPoint start = card->mapToScene(QPointF(40, card->height() / 2)).toPoint();

    QTest::mousePress(window, Qt::LeftButton, {}, start);
    // Eighteen moves of 20 pixels, 10 ms apart, make a drag rather than one jump. It starts 40
    // pixels into the card and ends 360 further on, nearly the card's width of 400 - 32 = 368.
    for (int dx = 20; dx <= 360; dx += 20)
        QTest::mouseMove(window, start + QPoint(dx, 0), 10);
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(360, 0));

    EXPECT_TRUE(QTest::qWaitFor([&] { return window->property("dismissals").toInt() == 1; }, TestTime::limit(5000)));
    // The wait above ends at the first report; this pause leaves time for a second one to be
    // counted.
    QTest::qWait(100);
    EXPECT_EQ(window->property("dismissals").toInt(), 1);
}

TEST_F(AppErrorWidgetTest, TheKeyboardDismissesTheFocusedCard)
{
    QQuickWindow *window = show();
    ASSERT_TRUE(window) << m_log.lines().join(QLatin1Char('\n')).toStdString();
    auto *card = window->findChild<QQuickItem *>(QStringLiteral("card"));
    ASSERT_TRUE(card);
    card->forceActiveFocus();
    // The counter is read with no wait, so the dismissal has to be reported while the key click is
    // handled.
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_EQ(window->property("dismissals").toInt(), 1);
}

TEST_F(AppErrorWidgetTest, Screenshot)
{
    for (const char *language : {"en", "ar"}) {
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(language));
        QQuickWindow *window = show();
        ASSERT_TRUE(window) << m_log.lines().join(QLatin1Char('\n')).toStdString();
        QTest::qWait(200);
        EXPECT_TRUE(Screenshots::save(*window, QStringLiteral("app_error_widget")));
    }
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
}
