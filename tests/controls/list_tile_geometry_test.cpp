/*
 * Checks the arithmetic that lays out a list row: its height, the places of leading, title,
 * subtitle and trailing, and the width left for text. Most tests fill an Input through the two
 * helpers and compare the computed geometry with worked numbers. The last one drives the real view
 * item, which takes its children's sizes and applies the result to them.
 */
#include "controls/custom_list_tile_layout.h"
#include "controls/list_tile_geometry.h"

#include <gtest/gtest.h>

#include <QQuickItem>

namespace {

using Child = ListTileGeometry::Child;

// The leading true marks the child as present. The baseline is measured down from the child's own
// top.
Child box(qreal width, qreal height, qreal baseline = 0)
{
    return {true, QSizeF(width, height), baseline};
}

ListTileGeometry::Input tile(Child title, qreal width = 400)
{
    ListTileGeometry::Input input;
    input.width = width;
    input.title = title;
    return input;
}

struct OneLineCase
{
    const char *name;
    bool dense;
    qreal titleHeight;
    qreal verticalDensity;
    qreal expectedHeight;
    qreal expectedTitleY;
};

TEST(ListTileGeometry, OneLineHeightAndTitlePlace)
{
    // The title is centred, as in (56 - 20) / 2 = 18. A title of 50 needs 5 above and below, so
    // the row becomes 60. Density 4 adds 16, which gives 72 and a title at 26.
    const OneLineCase cases[] = {
        {"normal", false, 20, 0, 56, 18},
        {"dense", true, 20, 0, 48, 14},
        {"tall title grows the row", false, 50, 0, 60, 5},
        {"vertical density adds 4 per step", false, 20, 4, 72, 26},
    };
    for (const OneLineCase &c : cases) {
        auto input = tile(box(300, c.titleHeight));
        input.dense = c.dense;
        input.verticalDensity = c.verticalDensity;
        const auto geometry = ListTileGeometry::compute(input);
        EXPECT_EQ(geometry.height, c.expectedHeight) << c.name;
        EXPECT_EQ(geometry.title.y(), c.expectedTitleY) << c.name;
    }
}

TEST(ListTileGeometry, LeadingAndTrailingReserveTheirMinimumWidths)
{
    struct Case
    {
        qreal leadingWidth;
        qreal trailingWidth;
        qreal titleStart;
        qreal textWidth;
    } const cases[] = {
        {10, 10, 31, 400 - 31 - 32},
        {40, 24, 55, 400 - 55 - 39},
    };
    for (const Case &c : cases) {
        auto input = tile(box(0, 20));
        input.leading = box(c.leadingWidth, 24);
        input.trailing = box(c.trailingWidth, 24);
        const auto geometry = ListTileGeometry::compute(input);
        EXPECT_EQ(geometry.title.x(), c.titleStart);
        EXPECT_EQ(geometry.textWidth, c.textWidth);
        // The reserved minimum only narrows the text; the trailing child itself stays flush with
        // the far edge.
        EXPECT_EQ(geometry.trailing.x(), 400 - c.trailingWidth);
    }
}

TEST(ListTileGeometry, HorizontalDensityWidensTheGap)
{
    auto input = tile(box(0, 20));
    input.leading = box(24, 24);
    // Each step changes the gap by 2, so -2 leaves 11 of 15 and the title starts at 35.
    input.horizontalDensity = -2;
    EXPECT_EQ(ListTileGeometry::compute(input).title.x(), 24 + 15 - 4);
}

TEST(ListTileGeometry, IconsAreCappedAtSixteenFromTheTopOnlyForLeading)
{
    auto input = tile(box(300, 20));
    input.leading = box(16, 16);
    input.trailing = box(16, 16);
    auto geometry = ListTileGeometry::compute(input);
    EXPECT_EQ(geometry.height, 56);
    // Centring would put both icons at (56 - 16) / 2 = 20; only the leading one is held at 16.
    EXPECT_EQ(geometry.leading.y(), 16);
    EXPECT_EQ(geometry.trailing.y(), 20);

    input.trailing = box(40, 40);
    EXPECT_EQ(ListTileGeometry::compute(input).trailing.y(), 8);

    input.verticalDensity = 4; // 72 + 16 = 88, taller than 72
    input.subtitle = box(300, 20, 15);
    input.title = box(300, 20, 15);
    geometry = ListTileGeometry::compute(input);
    EXPECT_EQ(geometry.height, 88);
    // In a row higher than 72 both icons sit at 16; centred, the trailing one would be at (88 -
    // 40) / 2 = 24.
    EXPECT_EQ(geometry.leading.y(), 16);
    EXPECT_EQ(geometry.trailing.y(), 16);
}

TEST(ListTileGeometry, TwoLineRowPlacesTextsOnTheirBaselines)
{
    auto input = tile(box(300, 20, 15));
    input.subtitle = box(300, 18, 14);
    const auto geometry = ListTileGeometry::compute(input);
    EXPECT_EQ(geometry.height, 72);
    // Baselines lie 32 and 52 below the row's top. The title covers 17 to 37 and the subtitle
    // starts at 38, so neither has to move.
    EXPECT_EQ(geometry.title.y(), 32 - 15);
    EXPECT_EQ(geometry.subtitle.y(), 52 - 14);
}

TEST(ListTileGeometry, OverlappingTextsMoveApartAndGrowTheRowWhenTheyLeaveThePadding)
{
    // Title 30 high: it would end at 47 while the subtitle starts at 38; both move 4.5.
    auto input = tile(box(300, 30, 15));
    input.subtitle = box(300, 18, 14);
    auto geometry = ListTileGeometry::compute(input);
    EXPECT_EQ(geometry.title.y(), 17 - 4.5);
    EXPECT_EQ(geometry.subtitle.y(), 38 + 4.5);
    // The texts now cover 12.5 to 42.5 and 42.5 to 60.5, which still fits, so the height stays.
    EXPECT_EQ(geometry.height, 72);

    // A subtitle of three lines no longer fits: the row grows to both texts plus 10.
    input.subtitle = box(300, 54, 14);
    geometry = ListTileGeometry::compute(input);
    EXPECT_EQ(geometry.height, 30 + 54 + 10);
    // Merely moved apart, the subtitle would end at 42.5 + 54 = 96.5, outside the row of 72.
    // Stacked instead, the texts run from 5 to 35 and from 35 to 89, leaving 5 below.
    EXPECT_EQ(geometry.title.y(), 5);
    EXPECT_EQ(geometry.subtitle.y(), 35);
}

TEST(ListTileGeometry, RightToLeftMirrorsTheRow)
{
    auto input = tile(box(0, 20));
    input.leading = box(40, 24);
    input.trailing = box(24, 24);
    const auto ltr = ListTileGeometry::compute(input);
    input.rightToLeft = true;
    const auto rtl = ListTileGeometry::compute(input);

    EXPECT_EQ(rtl.leading.x(), 400 - 40);
    EXPECT_EQ(rtl.trailing.x(), 0);
    EXPECT_EQ(rtl.title.x(), 39); // the reserved trailing width
    EXPECT_EQ(rtl.textWidth, ltr.textWidth);
    // The title's right edge mirrors its former left edge: 39 + 306 = 345 = 400 - 55.
    EXPECT_EQ(rtl.title.x() + rtl.textWidth, 400 - ltr.title.x());
    EXPECT_EQ(rtl.height, ltr.height);
    EXPECT_EQ(rtl.leading.y(), ltr.leading.y());
}

// The view item hands its children's sizes to the geometry and places them where it says.
TEST(CustomListTileLayout, PlacesItsSlotsInBothDirections)
{
    for (bool rightToLeft : {false, true}) {
        CustomListTileLayout layout;
        layout.setWidth(300);
        auto *leading = new QQuickItem;
        leading->setImplicitWidth(40);
        leading->setImplicitHeight(40);
        auto *title = new QQuickItem;
        title->setImplicitHeight(20);
        auto *trailing = new QQuickItem;
        trailing->setImplicitWidth(24);
        trailing->setImplicitHeight(24);
        layout.setLeading(leading);
        layout.setTitle(title);
        layout.setTrailing(trailing);
        layout.setRightToLeft(rightToLeft);
        // The item is in no window that could trigger a layout pass, so the test asks for one
        // directly.
        layout.layoutNow();

        EXPECT_EQ(layout.implicitHeight(), 56);
        // The title was given no width of its own; it receives the 206 left between the reserved
        // sides.
        EXPECT_EQ(title->width(), 300 - 55 - 39);
        EXPECT_EQ(title->y(), 18);
        EXPECT_EQ(leading->x(), rightToLeft ? 260 : 0);
        EXPECT_EQ(title->x(), rightToLeft ? 39 : 55);
        EXPECT_EQ(trailing->x(), rightToLeft ? 0 : 276);
        // Positions are relative to the parent item, so the slots must be children of the layout
        // for the numbers above to hold.
        EXPECT_EQ(leading->parentItem(), &layout);
    }
}

} // namespace
