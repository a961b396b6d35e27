/*
 * Loads a search field from QML text into a scene window and checks that the view and its
 * controller agree on a text that was there from the start. The test takes the controller from the
 * item's property, listens to its reports, and works the view with key presses and clicks.
 */
#include "generic_listing/listing_search_field_controller.h"

#include "support/scene_window.h"
#include "support/test_time.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kScene = QStringLiteral(R"qml(
    ListingSearchField { objectName: "field"; width: 300; title: "Search"; initialText: "para" }
)qml");

} // namespace

// The field opened with a text shows it with its clear button; Enter hands that text over, and the
// clear button empties the field and hands over "".
TEST(ListingSearchFieldView, AnInitialTextIsClearedAndSearchedLikeATypedOne)
{
    SceneWindow::loadTranslations();
    SceneWindow scene;
    ASSERT_NE(scene.show(kScene, QSize(400, 200)), nullptr);
    QQuickItem *field = scene.find(QStringLiteral("field"));
    ASSERT_NE(field, nullptr);
    auto *controller = field->property("controller").value<ListingSearchFieldController *>();
    ASSERT_NE(controller, nullptr);
    QSignalSpy reports(controller, &ListingSearchFieldController::reported);
    // The event loop runs between the steps below, so the editor is held in a QPointer and checked
    // again after the clear click.
    const QPointer<QQuickItem> editor = scene.find(QStringLiteral("listingSearchEditor"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->property("text").toString(), QStringLiteral("para"));
    EXPECT_EQ(controller->text(), QStringLiteral("para"));
    ASSERT_NE(scene.find(QStringLiteral("listingClearButton")), nullptr);

    // Return has to reach the editor, so it must hold the focus before the key is sent.
    editor->forceActiveFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor && editor->hasActiveFocus(); }, TestTime::limit(5000)));
    QTest::keyClick(scene.window(), Qt::Key_Return);
    // Counted without waiting for a typing pause: Return reports at once, and so does the clear
    // button below.
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.takeFirst().at(0).toString(), QStringLiteral("para"));

    scene.click(scene.find(QStringLiteral("listingClearButton")));
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.takeFirst().at(0).toString(), QString());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->property("text").toString(), QString());
    // With the text gone, the search button is there.
    EXPECT_NE(scene.find(QStringLiteral("listingSearchButton")), nullptr);
    scene.close();
}
