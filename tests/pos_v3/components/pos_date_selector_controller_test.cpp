/*
 * Checks that a date selector holds back the wheel's movement until `done()`, which then stores
 * the picked day at midnight, with a fixed clock to make the limits exact.
 */
#include "pos_v3/components/pos_date_selector_controller.h"

#include <gtest/gtest.h>

TEST(POSDateSelector, OnlyDoneTakesThePickedDayAtMidnightWithinLastYearToNow)
{
    const QDateTime now(QDate(2026, 3, 15), QTime(14, 20));
    POSDateSelectorController selector([now] { return now; }, nullptr);
    const QDateTime start(QDate(2026, 3, 10), QTime(11, 45));
    selector.setValue(start);

    selector.open();
    // The range starts on 1 January of the year before now: 2026 gives 2025-01-01.
    EXPECT_EQ(selector.minimum(), QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    EXPECT_EQ(selector.maximum(), now);
    selector.done();
    EXPECT_EQ(selector.value(), start) << "no movement, no change: the time of day stays";

    selector.open();
    selector.wheelMoved(QDateTime(QDate(2026, 3, 10), QTime(8, 5)));
    EXPECT_EQ(selector.value(), start) << "dismissed without done";

    // Opened again without `done()`, so the earlier movement is dropped.
    selector.open();
    selector.wheelMoved(QDateTime(QDate(2026, 3, 10), QTime(8, 5)));
    selector.done();
    EXPECT_EQ(selector.value(), QDateTime(QDate(2026, 3, 10), QTime(0, 0))) << "only the time moved: the day at midnight";
}
