#include "support/log_capture.h"
#include "support/screenshots.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <string>

namespace {

// The window as the app's start shows it, in the current language.
QQuickWindow *show(QQmlApplicationEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("message"), AppLocalizations::text(QStringLiteral("pos_store_in_use"))},
                                 {QStringLiteral("closeLabel"), AppLocalizations::text(QStringLiteral("close"))}});
    engine.load(QUrl(QStringLiteral("qrc:/Vendora/pos_v3/database/POSStoreInUseWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return nullptr;
    return Screenshots::activate(*window) ? window : nullptr;
}

class POSStoreInUseWindowTest : public ::testing::TestWithParam<std::string>
{
protected:
    static void SetUpTestSuite() { Screenshots::prepareViews(); }

    void SetUp() override { AppLocalizations::instance().setCurrentLanguage(QString::fromStdString(GetParam())); }
    void TearDown() override { AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en")); }

    LogCapture m_log;
};

// Pictures are drawn on the shared X display; the keys are tried off screen, where no other
// test's window can take the focus away.
using POSStoreInUseWindowScreenshot = POSStoreInUseWindowTest;

} // namespace

TEST_P(POSStoreInUseWindowScreenshot, SaysWhy)
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = show(engine);
    ASSERT_TRUE(window) << m_log.lines().join(QLatin1Char('\n')).toStdString();
    QTest::qWait(300);
    EXPECT_TRUE(Screenshots::save(*window, QStringLiteral("pos_store_in_use")));
}

// The close button has the focus from the start, so Enter closes the window; so does Escape.
TEST_P(POSStoreInUseWindowTest, ClosesWithEnterOrEscape)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QQmlApplicationEngine engine;
        QQuickWindow *window = show(engine);
        ASSERT_TRUE(window) << m_log.lines().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(window->activeFocusItem());
        EXPECT_EQ(window->activeFocusItem()->property("label").toString(), AppLocalizations::text(QStringLiteral("close")));
        QTest::keyClick(window, key);
        EXPECT_TRUE(QTest::qWaitFor([window] { return !window->isVisible(); }, TestTime::limit(5000))) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, POSStoreInUseWindowScreenshot, ::testing::Values(std::string("en"), std::string("ar")),
                         [](const auto &info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Languages, POSStoreInUseWindowTest, ::testing::Values(std::string("en"), std::string("ar")),
                         [](const auto &info) { return info.param; });
