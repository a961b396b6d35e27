#pragma once

#include "app_localizations.h"
#include "support/log_capture.h"
#include "support/screenshots.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// A window of the app's look holding one scene of views and the host of the app's dialogs and
// sheets, in the language of the test; pictures go where Screenshots puts them.
class SceneWindow
{
public:
    // Both translation tables, so a test can switch the language.
    static void loadTranslations()
    {
        Screenshots::prepareViews();
        for (const QString &code : {QStringLiteral("en"), QStringLiteral("ar")}) {
            QFile file(QStringLiteral(":/Vendora/assets/locale/localization_%1.json").arg(code));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
            QHash<QString, QString> table;
            for (auto it = object.begin(); it != object.end(); ++it)
                table.insert(it.key(), it.value().toString());
            AppLocalizations::instance().setTable(code, table);
        }
    }

    QQuickWindow *show(const QString &body, QSize size, const QVariantMap &properties = {})
    {
        const QString qml = QStringLiteral(R"qml(
import QtQuick
import QtQuick.Controls
import Vendora
ApplicationWindow {
    id: window
    visible: true
    color: AppTheme.scaffoldBackground
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true
%1
    AppSurfaceHost {}
}
)qml").arg(body);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        m_engine->setInitialProperties(properties);
        m_engine->loadData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/scenes/Scene.qml")));
        if (m_engine->rootObjects().isEmpty()) {
            ADD_FAILURE() << m_log.lines().join(QLatin1Char('\n')).toStdString();
            return nullptr;
        }
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        m_window->resize(size);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window, TestTime::limit(5000)));
        // Keys reach only the active window; without a window manager nobody else activates it.
        // Screenshot tests share one display, where another test's window may take it: they
        // click, and leave the keyboard to the view tests, which each have a display of their own.
        m_window->requestActivate();
        (void)QTest::qWaitForWindowActive(m_window, TestTime::limit(1000));
        return m_window;
    }

    // Lets animations settle, saves "<name>_<language>.png" and checks that no view reported a problem.
    void capture(const QString &name, int settleMs = 700)
    {
        ASSERT_NE(m_window, nullptr);
        QTest::qWait(settleMs);
        EXPECT_TRUE(Screenshots::save(*m_window, name)) << name.toStdString();
        const QStringList problems = m_log.lines().filter(QStringLiteral("qrc:/"));
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }

    // Types the text into the focused item, key by key.
    void type(const QString &text) const
    {
        for (const QChar character : text)
            QTest::keyClick(m_window, character.toLatin1());
    }

    void click(QQuickItem *item) const
    {
        QTest::mouseClick(m_window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    [[nodiscard]] const LogCapture &log() const { return m_log; }

    // The first visible item of that object name, searched from the window's overlay and content.
    // Ends the scene while the controllers it shows are still alive.
    void close()
    {
        m_window = nullptr;
        m_engine.reset();
    }

    [[nodiscard]] QQuickItem *find(const QString &name) const
    {
        return findIn(m_window->contentItem(), name);
    }

    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name && item->isVisible())
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = findIn(child, name))
                return found;
        }
        return nullptr;
    }

private:
    LogCapture m_log;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};
