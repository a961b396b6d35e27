/*
 * Checks the scroll position that brings a focused control into a view 300 high, moving no further
 * than needed and not at all when the control is already in sight.
 */
#include "controls/app_focus_scroller.h"

#include <gtest/gtest.h>

TEST(AppFocusScroller, ScrollsJustFarEnoughToShowTheFocusedControl)
{
    struct Case
    {
        const char *name;
        qreal contentY;
        qreal itemTop;
        qreal itemBottom;
        qreal expected;
    } const cases[] = {
        {"in sight", 100, 150, 200, 100},
        {"above", 100, 40, 90, 40},
        {"partly above", 100, 80, 130, 80},
        {"below", 100, 500, 560, 260},
        {"partly below", 100, 380, 420, 120},
        // Taller than the view: its top is shown.
        {"taller than the view", 0, 500, 900, 500},
    };
    // A control below is aligned by its bottom edge, 560 - 300 = 260, and one above by its top,
    // 40.
    for (const Case &c : cases)
        EXPECT_EQ(AppFocusScroller::scrolledTo(c.contentY, 300, c.itemTop, c.itemBottom), c.expected) << c.name;
}
