/*
 * Pins the button width and badge offset for landscape and portrait window sizes.
 */
#include "pos_v3/components/pos_button_metrics.h"

#include <gtest/gtest.h>

namespace {

TEST(POSButtonMetrics, WidthIsAnEleventhInLandscapeWhateverWidthSays)
{
    // 1100 / 11 = 100, with or without a given width.
    EXPECT_EQ(POSButtonMetrics::buttonWidth(1100, 700, 200), 100);
    EXPECT_EQ(POSButtonMetrics::buttonWidth(1100, 700, 0), 100);
    EXPECT_EQ(POSButtonMetrics::buttonWidth(390, 800, 200), 200);
    // Without a given width, portrait takes 390 / 3 = 130.
    EXPECT_EQ(POSButtonMetrics::buttonWidth(390, 800, 0), 130);
}

TEST(POSButtonMetrics, BadgeShiftFollowsOrientationAndDirection)
{
    // In portrait the shift is 40 below the button width: 200 gives 160, 130 gives 90.
    EXPECT_EQ(POSButtonMetrics::badgeShift(390, 800, 200, false), 160);
    EXPECT_EQ(POSButtonMetrics::badgeShift(390, 800, 0, false), 90);
    EXPECT_EQ(POSButtonMetrics::badgeShift(1500, 800, 0, false), 120);
    EXPECT_EQ(POSButtonMetrics::badgeShift(390, 800, 200, true), -160);
}

} // namespace
