/*
 * Works out the height of a row and the position of its children from their measured sizes,
 * keeping no state between calls. A caller first asks textWidthFor, lays out the texts at that
 * width and then passes their sizes to compute. Both take the horizontal room from the same two
 * helpers, so they agree on it. The vertical placement is shared by both text directions; only the
 * x positions differ.
 */
#include "controls/list_tile_geometry.h"

#include <algorithm>

namespace {
qreal titleStart(const ListTileGeometry::Input &input, qreal gap)
{
    if (!input.leading.present)
        return 0;
    // A leading view 10 wide still takes 16, so with a gap of 15 the title starts at 31.
    return std::max(ListTileGeometry::kMinLeadingWidth, input.leading.size.width()) + gap;
}

qreal trailingReserve(const ListTileGeometry::Input &input, qreal gap)
{
    if (!input.trailing.present)
        return 0;
    // Here the gap counts towards the minimum, unlike in titleStart: width 10 and gap 15 make 25,
    // raised to 32.
    return std::max(input.trailing.size.width() + gap, ListTileGeometry::kMinTrailingWidth);
}
} // namespace

qreal ListTileGeometry::titleGap(qreal horizontalDensity)
{
    return kTitleGap + 2 * horizontalDensity;
}

qreal ListTileGeometry::defaultHeight(bool dense, bool hasSubtitle, qreal verticalDensity)
{
    const qreal base = hasSubtitle ? (dense ? 64 : 72) : (dense ? 48 : 56);
    return base + 4 * verticalDensity;
}

qreal ListTileGeometry::iconMaxHeight(bool dense, qreal verticalDensity)
{
    return (dense ? 48 : 56) + 4 * verticalDensity;
}

qreal ListTileGeometry::textWidthFor(const Input &input)
{
    const qreal gap = titleGap(input.horizontalDensity);
    return std::max<qreal>(0, input.width - titleStart(input, gap) - trailingReserve(input, gap));
}

ListTileGeometry ListTileGeometry::compute(const Input &input)
{
    const qreal gap = titleGap(input.horizontalDensity);
    const qreal start = titleStart(input, gap);
    const qreal trailingWidth = trailingReserve(input, gap);
    const qreal titleHeight = input.title.size.height();

    ListTileGeometry result;
    result.textWidth = textWidthFor(input);
    qreal titleY = 0;
    qreal subtitleY = 0;
    qreal height = 0;

    if (!input.subtitle.present) {
        height = std::max(defaultHeight(input.dense, false, input.verticalDensity), titleHeight + 2 * kMinVerticalPadding);
        titleY = (height - titleHeight) / 2;
    } else {
        const qreal subtitleHeight = input.subtitle.size.height();
        const qreal titleBaseline = input.dense ? 28 : 32;
        const qreal subtitleBaseline = input.dense ? 48 : 52;
        titleY = titleBaseline - input.title.baseline;
        subtitleY = subtitleBaseline - input.subtitle.baseline + 2 * input.verticalDensity;
        height = defaultHeight(input.dense, true, input.verticalDensity);

        const qreal overlap = titleY + titleHeight - subtitleY;
        // Overlapping texts move apart by half the overlap each: a title from 12 to 40 and a
        // subtitle at 34 overlap by 6 and end up at 9 and 37.
        if (overlap > 0) {
            titleY -= overlap / 2;
            subtitleY += overlap / 2;
        }
        // If a text would come too close to either edge, the baselines are given up and the texts
        // are stacked: heights 40 and 30 make a row of 80.
        if (titleY < kMinVerticalPadding || subtitleY + subtitleHeight + kMinVerticalPadding > height) {
            height = titleHeight + subtitleHeight + 2 * kMinVerticalPadding;
            titleY = kMinVerticalPadding;
            subtitleY = titleHeight + kMinVerticalPadding;
        }
    }

    qreal leadingY = 0;
    qreal trailingY = 0;
    if (height > 72) {
        leadingY = 16;
        trailingY = 16;
    } else {
        // A leading view 20 high in a row of 72 would be centred at 26 and is held at 16; the
        // trailing view has no such limit.
        leadingY = std::min((height - input.leading.size.height()) / 2, qreal(16));
        trailingY = (height - input.trailing.size.height()) / 2;
    }

    const qreal width = input.width;
    if (input.rightToLeft) {
        result.leading = {width - input.leading.size.width(), leadingY};
        // Positions are left edges, so mirrored text begins where the trailing reserve ends.
        result.title = {trailingWidth, titleY};
        result.subtitle = {trailingWidth, subtitleY};
        result.trailing = {0, trailingY};
    } else {
        result.leading = {0, leadingY};
        result.title = {start, titleY};
        result.subtitle = {start, subtitleY};
        result.trailing = {width - input.trailing.size.width(), trailingY};
    }
    result.height = height;
    return result;
}
