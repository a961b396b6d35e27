#include "controls/app_layout_metrics.h"

#include <gtest/gtest.h>

namespace {

TEST(AppLayoutMetrics, PopupContentWidthStaysBetweenHundredAndHalfTheWindow)
{
    struct Case
    {
        qreal wanted;
        qreal natural;
        qreal window;
        qreal expected;
    } const cases[] = {
        {300, 0, 500, 250},   // wanted wider than half the window
        {300, 0, 1000, 300},  // wanted fits
        {0, 420, 1000, 420},  // no wanted width: the content's own
        {0, 40, 1000, 100},   // never narrower than 100
        {300, 0, 150, 100},   // tiny window: 100 is the upper limit too
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppLayoutMetrics::popupContentWidth(c.wanted, c.natural, c.window), c.expected) << c.window;
}

TEST(AppLayoutMetrics, TopToastInsetByOrientationAndNeverSqueezedAway)
{
    EXPECT_EQ(AppLayoutMetrics::toastSideInset(1920, 1080), 600);
    EXPECT_EQ(AppLayoutMetrics::toastSideInset(420, 800), 60);
    // A landscape window narrower than 1500 keeps a card 300 wide.
    EXPECT_EQ(AppLayoutMetrics::toastSideInset(1024, 700), 362);
    EXPECT_EQ(AppLayoutMetrics::toastSideInset(200, 100), 0);
}

TEST(AppLayoutMetrics, LandscapePopupDefaultsToHalfWidthAndThreeQuartersHeight)
{
    EXPECT_EQ(AppLayoutMetrics::landscapePopupSize(0, 0, 1200, 800), QSizeF(600, 600));
    EXPECT_EQ(AppLayoutMetrics::landscapePopupSize(500, 0, 1200, 800), QSizeF(500, 600));
    EXPECT_EQ(AppLayoutMetrics::landscapePopupSize(600, 500, 1200, 800), QSizeF(600, 500));
}

} // namespace
