/*
 * Shows two small payment entry widgets in a window and clicks through them. Each scene keeps its
 * state in window properties that the widget is bound to; a test changes them by clicks or
 * setProperty and reads back what the widget reported or which named parts can be found.
 */
#include "support/scene_window.h"

namespace {

// The payment entry's small parts: the payment mode reports a change only, the person selector
// hides the document button offline and keeps the person.
class PaymentEntryParts : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }
    // Runs even when an ASSERT has ended the test early, so the window does not stay open.
    void TearDown() override { m_scene.close(); }

    SceneWindow m_scene;
};

} // namespace

TEST_F(PaymentEntryParts, ChoosingTheOtherModeReportsItOnceAndTheCurrentOneNothing)
{
    ASSERT_TRUE(m_scene.show(QStringLiteral(R"qml(
    property var reports: []
    property bool receive: true
    POSPaymentModeWidget {
        width: 400
        isReceive: window.receive
        onModeChosen: (value) => { window.reports.push(value); window.receive = value }
    }
)qml"),
                             QSize(420, 200)));
    // The scene starts with receive set to true, so the first click reports false and the handler
    // stores it. The second click then hits the current mode and must add nothing, leaving the
    // list at one false.
    m_scene.click(m_scene.find(QStringLiteral("modePay")));
    m_scene.click(m_scene.find(QStringLiteral("modePay")));
    EXPECT_EQ(m_scene.window()->property("reports").toList(), QVariantList{false});
    EXPECT_TRUE(m_scene.find(QStringLiteral("modePay"))->property("checked").toBool());
}

TEST_F(PaymentEntryParts, TheDocumentButtonShowsOnlyOnlineWithAPersonChosen)
{
    ASSERT_TRUE(m_scene.show(QStringLiteral(R"qml(
    property bool online: true
    property bool chosen: true
    property int clears: 0
    PersonSelectorWidget {
        width: 400
        isOnline: window.online
        hasPerson: window.chosen
        personName: "Huda Salem"
        onClearRequested: window.clears++
    }
)qml"),
                             QSize(420, 200)));
    EXPECT_NE(m_scene.find(QStringLiteral("personDocument")), nullptr);
    // The bindings follow the property, so the button is gone from the lookup on the next line
    // without showing the scene again.
    m_scene.window()->setProperty("online", false);
    EXPECT_EQ(m_scene.find(QStringLiteral("personDocument")), nullptr);
    EXPECT_NE(m_scene.find(QStringLiteral("personSelected")), nullptr) << "the person stays";

    m_scene.click(m_scene.find(QStringLiteral("clearPerson")));
    // The widget only asks for the clearing; the person stays until the window's own property
    // changes below.
    EXPECT_EQ(m_scene.window()->property("clears").toInt(), 1);
    m_scene.window()->setProperty("chosen", false);
    EXPECT_NE(m_scene.find(QStringLiteral("personPrompt")), nullptr);
}
