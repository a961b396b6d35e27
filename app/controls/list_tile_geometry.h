#pragma once

#include <QPointF>
#include <QSizeF>

// The row layout of CustomListTile: where leading view, title, subtitle and trailing view go and
// how high the row is. Kept apart from the view so both text directions can be checked exactly.
struct ListTileGeometry
{
    struct Child
    {
        bool present = false;
        QSizeF size;
        // Distance from the child's top to its text baseline (title and subtitle only).
        qreal baseline = 0;
    };

    struct Input
    {
        qreal width = 0;
        Child leading;
        Child title;
        Child subtitle;
        Child trailing;
        bool dense = false;
        qreal horizontalDensity = 0;
        qreal verticalDensity = 0;
        bool rightToLeft = false;
    };

    qreal height = 0;
    qreal textWidth = 0;
    QPointF leading;
    QPointF title;
    QPointF subtitle;
    QPointF trailing;

    static constexpr qreal kMinLeadingWidth = 16;
    static constexpr qreal kTitleGap = 15;
    static constexpr qreal kMinTrailingWidth = 32;
    static constexpr qreal kMinVerticalPadding = 5;

    [[nodiscard]] static qreal titleGap(qreal horizontalDensity);
    [[nodiscard]] static qreal defaultHeight(bool dense, bool hasSubtitle, qreal verticalDensity);
    // Icons are laid out no taller than a one-line row.
    [[nodiscard]] static qreal iconMaxHeight(bool dense, qreal verticalDensity);
    // The room left for title and subtitle once leading and trailing views are placed.
    [[nodiscard]] static qreal textWidthFor(const Input &input);

    // Title and subtitle sizes in the input must already be laid out at textWidthFor(input).
    [[nodiscard]] static ListTileGeometry compute(const Input &input);
};
