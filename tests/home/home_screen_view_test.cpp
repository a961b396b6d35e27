/*
 * Checks the home screen through a shown window: a downward drag on the list must reload the
 * features once if it is long enough, and at 360 by 640 the four feature tiles must fit with
 * untruncated titles. Both tests show the root before signing in. A reload is judged from outside,
 * by counting the feature requests that reached the service, and the layout by walking the tree of
 * visual items.
 */
#include "support/root_session.h"
#include "support/test_time.h"

namespace {

const QString kFeaturesPath = QStringLiteral("/api/identity/user/features");

class HomeScreenView : public RootSessionTest
{
protected:
    // Drags the home's list down by `distance` from its upper part and lets go.
    void pull(int distance)
    {
        auto *list = m_window->findChild<QQuickItem *>(QStringLiteral("homeList"));
        // A fatal assertion leaves only this helper, so the calling test still runs on to its own
        // checks.
        ASSERT_TRUE(list);
        const QPoint start = list->mapToScene(QPointF(list->width() / 2, 60)).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, {}, start);
        // Moves in steps of 10 pixels, 10 ms apart, so that the list sees a drag and not one jump:
        // 40 gives moves at 10, 20, 30 and 40.
        for (int moved = 10; moved <= distance; moved += 10)
            QTest::mouseMove(m_window, start + QPoint(0, moved), 10);
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, start + QPoint(0, distance), 10);
    }

    [[nodiscard]] size_t featureRequests() const { return service.requestsTo(QStringLiteral("GET"), kFeaturesPath).size(); }
};

class HomeScreenViewScreenshot : public HomeScreenView, public ::testing::WithParamInterface<const char *>
{
};

// The items of a type below `root`, in tree order.
QList<QQuickItem *> itemsOf(QQuickItem *root, const char *type)
{
    QList<QQuickItem *> found;
    // Subclasses match too, and the search goes on below a match, so nested items are found as
    // well.
    if (root->inherits(type))
        found << root;
    for (QQuickItem *child : root->childItems())
        found << itemsOf(child, type);
    return found;
}

} // namespace

TEST_F(HomeScreenView, OnePullFarEnoughStartsOneReload)
{
    ASSERT_TRUE(showRoot(QSize(400, 700)));
    HomeScreenController *home = signIn();
    ASSERT_TRUE(home);
    const size_t before = featureRequests();

    pull(40);
    QTest::qWait(300);
    EXPECT_EQ(featureRequests(), before) << "a short pull reloads nothing";

    pull(250);
    EXPECT_TRUE(QTest::qWaitFor([&] { return featureRequests() > before; }, TestTime::limit(3000)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !home->isReloading(); }, TestTime::limit(3000)));
    // Waits on after the reload has ended, so that a second request caused by the same pull would
    // still be counted.
    QTest::qWait(300);
    EXPECT_EQ(featureRequests(), before + 1);
}

TEST_P(HomeScreenViewScreenshot, TheSmallestWindowShowsEveryFeatureWithItsWholeTitle)
{
    AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(showRoot(QSize(360, 640)));
    ASSERT_TRUE(signIn());
    QTest::qWait(300);

    QList<QQuickItem *> tiles;
    for (QQuickItem *buttons : itemsOf(m_window->contentItem(), "QQuickFlow")) {
        if (buttons->objectName() == QStringLiteral("featureButtons") && buttons->isVisible())
            tiles << itemsOf(buttons, "QQuickItemDelegate");
    }
    // Without this count, an empty list would pass the loop below unchecked.
    ASSERT_EQ(tiles.size(), 4);
    const QRectF window(0, 0, m_window->width(), m_window->height());
    for (QQuickItem *tile : tiles) {
        const QRectF shown = tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()));
        EXPECT_TRUE(window.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        for (QQuickItem *title : itemsOf(tile, "QQuickText"))
            EXPECT_FALSE(title->property("truncated").toBool()) << title->property("text").toString().toStdString();
    }
    capture(QStringLiteral("home_smallest_window"));
}

INSTANTIATE_TEST_SUITE_P(Languages, HomeScreenViewScreenshot, ::testing::Values("en", "ar"));
