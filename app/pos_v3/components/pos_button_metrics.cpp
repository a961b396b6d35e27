/*
 * Computes both measures from the window's size at each call and keeps no state; landscape and
 * portrait follow different rules.
 */
#include "pos_v3/components/pos_button_metrics.h"

#include "controls/app_layout_metrics.h"

namespace {
qreal givenOrThird(qreal windowWidth, qreal width)
{
    return width > 0 ? width : windowWidth / 3;
}
} // namespace

qreal POSButtonMetrics::buttonWidth(qreal windowWidth, qreal windowHeight, qreal width)
{
    if (AppLayoutMetrics::isLandscape(windowWidth, windowHeight))
        return windowWidth / 11;
    return givenOrThird(windowWidth, width);
}

qreal POSButtonMetrics::badgeShift(qreal windowWidth, qreal windowHeight, qreal width, bool rightToLeft)
{
    // A landscape window 1320 wide with no width given yields 440 - 380 = 60, or -60 from right to
    // left.
    const qreal shift = givenOrThird(windowWidth, width) - (AppLayoutMetrics::isLandscape(windowWidth, windowHeight) ? 380 : 40);
    return rightToLeft ? -shift : shift;
}
