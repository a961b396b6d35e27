/*
 * Shows the two table cells in a real QML scene, taps one and measures both texts. The scene is
 * opened by `show`, searched by object name and closed after each test.
 */
#include "support/scene_window.h"

namespace {

// The two table cells: a tap anywhere on a data cell reaches its handler; long texts shrink, not spill.
class TableCells : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }
    void TearDown() override { m_scene.close(); }

    SceneWindow m_scene;
};

TEST_F(TableCells, ADataCellRunsItsHandlerAndLongTextsShrinkIntoTheirBox)
{
    // The tap count is a property of the window, so the handler's effect can be read from C++.
    ASSERT_TRUE(m_scene.show(QStringLiteral(R"qml(
    property int taps: 0
    Column {
        InvoicesTableTitleWidget { objectName: "title"; width: 60; height: 40; text: "A rather long heading for a narrow column" }
        TableItemWidget { objectName: "cell"; width: 60; height: 40; text: "INV-2026-000123456789"; onTapped: window.taps++ }
    }
)qml"),
                             QSize(400, 300)));
    QQuickItem *cell = m_scene.find(QStringLiteral("cell"));
    m_scene.click(cell);
    EXPECT_EQ(m_scene.window()->property("taps").toInt(), 1);

    for (const QString &name : {QStringLiteral("title"), QStringLiteral("cell")}) {
        QQuickItem *item = m_scene.find(name);
        // The data cell keeps its text in its first child, while the title is measured directly.
        const auto *label = name == QStringLiteral("cell") ? item->childItems().constFirst() : item;
        // The painted text, not the item, must fit the box of 60 by 40.
        EXPECT_LE(label->property("contentHeight").toReal(), 40) << name.toStdString();
        EXPECT_LE(label->property("contentWidth").toReal(), 60) << name.toStdString();
    }
    // Messages naming a `qrc:/` source would point at the loaded QML, so none may appear.
    EXPECT_TRUE(m_scene.log().lines().filter(QStringLiteral("qrc:/")).isEmpty());
}

} // namespace
