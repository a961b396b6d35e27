/*
 * Works out surface sizes and placement purely from the numbers passed in, with no stored state.
 */
#include "controls/app_layout_metrics.h"

#include <algorithm>

bool AppLayoutMetrics::isLandscape(qreal windowWidth, qreal windowHeight)
{
    return windowWidth > windowHeight;
}

qreal AppLayoutMetrics::popupContentWidth(qreal wantedWidth, qreal naturalWidth, qreal windowWidth)
{
    // std::clamp needs an upper bound no smaller than the lower one: half of a 150 wide window is
    // 75, so the maximum is raised to 100.
    const qreal maximum = std::max(kPopupMinSize, windowWidth / 2);
    return std::clamp(wantedWidth > 0 ? wantedWidth : naturalWidth, kPopupMinSize, maximum);
}

bool AppLayoutMetrics::opensAbove(qreal fieldTop, qreal fieldBottom, qreal listHeight, qreal windowHeight)
{
    const qreal below = windowHeight - fieldBottom;
    // With a window height of 800, a field from 650 to 700 and a list of 200, only 100 is left
    // below and 650 above, so it opens above.
    return below < listHeight && fieldTop > below;
}

qreal AppLayoutMetrics::toastSideInset(qreal windowWidth, qreal windowHeight)
{
    const qreal inset = isLandscape(windowWidth, windowHeight) ? kToastInsetLandscape : kToastInsetPortrait;
    // A portrait window 400 wide gives min(60, 50) = 50 on each side; under 300 wide the inset is
    // 0.
    return std::min(inset, std::max<qreal>(0, (windowWidth - kToastMinWidth) / 2));
}

QSizeF AppLayoutMetrics::landscapePopupSize(qreal width, qreal height, qreal windowWidth, qreal windowHeight)
{
    return {width > 0 ? width : windowWidth / 2, height > 0 ? height : windowHeight * 0.75};
}

qreal AppLayoutMetrics::columnWidth(qreal available, int columns, qreal spacing, qreal maximum)
{
    const int count = std::max(columns, 1);
    // Three columns in 320 with spacing 10 get (320 - 20) / 3 = 100 each, before the maximum
    // applies.
    return std::clamp((available - spacing * (count - 1)) / count, qreal(0), maximum);
}
