#include "support/log_capture.h"
#include "support/screenshots.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <string>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// A portrait point-of-sale frame around a list, with the status bar fed by a stand-in controller.
const char *scaffoldScene = R"(
import QtQuick
import QtQuick.Controls
import Vendora

Window {
    id: window
    required property bool online
    width: 420
    height: 700
    visible: true

    QtObject { id: connectivity; property bool isOnline: window.online }

    AppOfflineScaffoldBuilder {
        objectName: "scaffold"
        anchors.fill: parent
        appBar: Component { CustomAppBar { title: qsTr("home") } }
        statusBar: Component { POSStatusBarWidget { offlineController: connectivity; unsyncedCount: window.online ? 0 : 3 } }
        bottomBar: Rectangle { implicitHeight: 56; color: "#EB5333" }
        ListView {
            anchors.fill: parent
            model: 8
            delegate: ItemDelegate { width: ListView.view.width; text: "Item " + (index + 1) }
        }
    }
}
)";

// The parameter is the language code, then whether the app is online.
class AppOfflineScaffoldScreenshot : public ::testing::TestWithParam<std::tuple<std::string, bool>>
{
protected:
    static void SetUpTestSuite() { Screenshots::prepareViews(); }

    // Done here rather than at the end of the test, so English comes back even when an assertion
    // leaves the test early.
    void TearDown() override { AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en")); }

    LogCapture m_log;
};

} // namespace

TEST_P(AppOfflineScaffoldScreenshot, StatusBarSitsUnderTheAppBar)
{
    const auto [language, online] = GetParam();
    AppLocalizations::instance().setCurrentLanguage(QString::fromStdString(language));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // The scene declares this property as required, so it has to be set before loadData();
    // otherwise the window is not created. Offline, it also makes the unsynced count 3 instead of
    // 0.
    engine.setInitialProperties({{QStringLiteral("online"), online}});
    engine.loadData(scaffoldScene, QUrl(QStringLiteral("qrc:/scaffold/Scene.qml")));
    ASSERT_FALSE(engine.rootObjects().isEmpty()) << m_log.lines().join(QLatin1Char('\n')).toStdString();
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, TestTime::limit(5000)));

    auto *scaffold = window->findChild<QQuickItem *>(QStringLiteral("scaffold"));
    ASSERT_TRUE(scaffold);
    // The header is not a named item in the scene, so it is read from the scaffold's own property.
    auto *header = scaffold->property("header").value<QQuickItem *>();
    ASSERT_TRUE(header);
    // The same 80 holds in all four runs, so neither the language nor the connection state may
    // change the header's height.
    EXPECT_EQ(header->height(), 80);

    QTest::qWait(300);
    EXPECT_TRUE(Screenshots::save(*window, online ? QStringLiteral("offline_scaffold_online") : QStringLiteral("offline_scaffold_offline")));
}

// Two languages times two states make four runs. The last argument names them, as in "en_online"
// or "ar_offline"; GoogleTest needs these names to be unique and free of characters such as spaces
// or hyphens.
INSTANTIATE_TEST_SUITE_P(LanguagesAndStates, AppOfflineScaffoldScreenshot,
                         ::testing::Combine(::testing::Values(std::string("en"), std::string("ar")), ::testing::Bool()),
                         [](const auto &info) { return std::get<0>(info.param) + (std::get<1>(info.param) ? "_online" : "_offline"); });
