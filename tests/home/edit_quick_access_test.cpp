/*
 * Opens the quick access editor three times from a signed-in home and leaves it a different way
 * each time. Every round toggles one more feature before leaving, then checks the page count and
 * the list stored in the model.
 */
#include "app_router.h"
#include "support/root_session.h"

namespace {

using EditQuickAccess = RootSessionTest;

} // namespace

TEST_F(EditQuickAccess, EveryWayOutStoresTheChoiceAndClosesTheEditor)
{
    ASSERT_TRUE(showRoot());
    HomeScreenController *home = signIn();
    ASSERT_TRUE(home);
    HomeQuickAccessController *quickAccess = home->quickAccess();

    const struct
    {
        const char *name;
        QString feature;
        std::function<void()> leave;
    } ways[] = {
        {"done button", QStringLiteral("Vendora_Sales"),
         [&] {
             auto *done = currentPage()->findChild<QQuickItem *>(QStringLiteral("doneButton"));
             ASSERT_TRUE(done);
             QTest::mouseClick(m_window, Qt::LeftButton, {}, done->mapToScene(QPointF(done->width() / 2, done->height() / 2)).toPoint());
         }},
        {"app bar arrow", QStringLiteral("Vendora_Returns"), [] { AppRouter::instance().goBack(); }},
        {"Escape", QStringLiteral("Vendora_Payment_Entry"), [&] { QTest::keyClick(m_window, Qt::Key_Escape); }},
    };
    // Grows with the rounds, since nothing resets the stored choice: after the second it is
    // Vendora_Sales, Vendora_Returns, in the order toggled.
    QStringList expected;
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        AppRouter::instance().pushNamed(QStringLiteral("/edit_quick_access"));
        // The editor must be up before the toggle; the later settlesAt(1) shows that it has
        // closed.
        ASSERT_TRUE(settlesAt(2));
        quickAccess->toggle(way.feature);
        expected << way.feature;
        way.leave();
        EXPECT_TRUE(settlesAt(1));
        EXPECT_EQ(m_state->appModel()->quickAccessFeatures(), expected);
    }
}
