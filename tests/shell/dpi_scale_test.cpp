/*
 * Checks that DpiScale::scaled multiplies a frame's position and size by dpi / 96 and cuts the
 * fraction toward zero.
 */
#include "dpi_scale.h"

#include <gtest/gtest.h>

TEST(DpiScaleTest, ScalesTheWindowToTheMonitorAndCutsToWholePixels)
{
    struct Case
    {
        unsigned dpi;
        DpiScale::Frame request;
        DpiScale::Frame scaled;
    };
    // At 120 DPI a height of 799 gives 998.75 and becomes 998; at 72 DPI an x of -10 gives -7.5
    // and becomes -7, not -8.
    const Case cases[] = {
        {96, {0, 0, 400, 800}, {0, 0, 400, 800}},
        {144, {0, 0, 400, 800}, {0, 0, 600, 1200}},
        {192, {10, 20, 400, 800}, {20, 40, 800, 1600}},
        {120, {1, 3, 401, 799}, {1, 3, 501, 998}},
        {72, {-10, 0, 400, 800}, {-7, 0, 300, 600}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DpiScale::scaled(c.request, c.dpi), c.scaled) << c.dpi << " dpi";
}
