/*
 * Arranges up to four child items in a row and tints them. A change of slot, option, width or
 * child size only requests a polish; the layout pass then measures the icons, derives the text
 * width from them, measures the texts at that width and places everything by the computed
 * geometry. Colours take a separate path that needs no layout: each item's own colour is
 * remembered before it is replaced, so that it can be given back.
 */
#include "controls/custom_list_tile_layout.h"

#include <algorithm>

namespace {
ListTileGeometry::Child iconChild(const QQuickItem *item, qreal maxWidth, qreal maxHeight)
{
    if (!item || !item->isVisible())
        return {};
    // Width and height are limited separately, so a 100 x 60 icon under a height limit of 56
    // becomes 100 x 56. The last value is the baseline, which textChild takes from the item and
    // icons leave at 0.
    return {true, QSizeF(std::min(item->implicitWidth(), maxWidth), std::min(item->implicitHeight(), maxHeight)), 0};
}

// Text slots take the width left to them; their height follows from wrapping at that width.
ListTileGeometry::Child textChild(QQuickItem *item, qreal width)
{
    if (!item || !item->isVisible())
        return {};
    // The width has to be set before implicitHeight is read, because the height of wrapped text
    // depends on it.
    item->setWidth(width);
    return {true, QSizeF(width, item->implicitHeight()), item->baselineOffset()};
}

void place(QQuickItem *item, const ListTileGeometry::Child &child, QPointF position)
{
    // An absent or hidden item keeps its old position and size; showing it again requests a new
    // layout through visibleChanged.
    if (!item || !child.present)
        return;
    item->setPosition(position);
    item->setSize(child.size);
}
} // namespace

CustomListTileLayout::CustomListTileLayout(QQuickItem *parent) : QQuickItem(parent)
{
    connect(this, &CustomListTileLayout::slotsChanged, this, &QQuickItem::polish);
    connect(this, &CustomListTileLayout::layoutOptionsChanged, this, &QQuickItem::polish);
}

void CustomListTileLayout::adopt(QPointer<QQuickItem> &slot, QQuickItem *item)
{
    if (slot == item)
        return;
    if (slot) {
        // The item that leaves must no longer request layouts here through its size or visibility
        // signals.
        disconnect(slot, nullptr, this, nullptr);
        m_ownColors.remove(slot);
    }
    slot = item;
    if (item) {
        // This sets the visual parent, which makes the positions given by place relative to this
        // row; it does not change the QObject owner.
        item->setParentItem(this);
        connect(item, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
        connect(item, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
        connect(item, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
    }
    // An item that arrives while the override is on has to be tinted at once, as no colour setter
    // will run for it.
    applyColors();
    emit slotsChanged();
}

void CustomListTileLayout::setOverridesColors(bool overrides)
{
    if (overrides == m_overridesColors)
        return;
    m_overridesColors = overrides;
    applyColors();
    emit colorsChanged();
}

void CustomListTileLayout::setTextColor(const QColor &color)
{
    setColor(m_textColor, color);
}

void CustomListTileLayout::setSubtitleColor(const QColor &color)
{
    setColor(m_subtitleColor, color);
}

void CustomListTileLayout::setIconColor(const QColor &color)
{
    setColor(m_iconColor, color);
}

void CustomListTileLayout::setColor(QColor &member, const QColor &color)
{
    if (color == member)
        return;
    member = color;
    applyColors();
    emit colorsChanged();
}

void CustomListTileLayout::applyColors()
{
    const auto isText = [](const QQuickItem *item) { return item && item->inherits("QQuickText"); };
    // A type defined in QML gets a class name with a generated suffix, so only the beginning of
    // the name is compared.
    const auto isIcon = [](const QQuickItem *item) {
        return item && QLatin1String(item->metaObject()->className()).startsWith(QLatin1String("AppIcon"));
    };
    paint(m_title, isText(m_title), m_textColor);
    paint(m_subtitle, isText(m_subtitle), m_subtitleColor);
    paint(m_leading, isIcon(m_leading), m_iconColor);
    paint(m_trailing, isIcon(m_trailing), m_iconColor);
}

void CustomListTileLayout::paint(QQuickItem *item, bool applies, const QColor &color)
{
    if (!item || !applies)
        return;
    if (m_overridesColors && color.isValid()) {
        // The own colour is saved only on the first override. If a black text turns grey and then
        // red, black stays saved; saving again would store grey and give that back later.
        if (!m_ownColors.contains(item))
            m_ownColors.insert(item, item->property("color"));
        item->setProperty("color", color);
    } else if (m_ownColors.contains(item)) {
        // Reached when the override is off or its colour is invalid. Taking the entry out also
        // lets the next override save the item's colour afresh.
        item->setProperty("color", m_ownColors.take(item));
    }
}

void CustomListTileLayout::setLeading(QQuickItem *item) { adopt(m_leading, item); }
void CustomListTileLayout::setTitle(QQuickItem *item) { adopt(m_title, item); }
void CustomListTileLayout::setSubtitle(QQuickItem *item) { adopt(m_subtitle, item); }
void CustomListTileLayout::setTrailing(QQuickItem *item) { adopt(m_trailing, item); }

template<typename T>
void CustomListTileLayout::setOption(T &member, T value)
{
    if (member == value)
        return;
    member = value;
    emit layoutOptionsChanged();
}

void CustomListTileLayout::setDense(bool dense) { setOption(m_dense, dense); }
void CustomListTileLayout::setHorizontalDensity(qreal density) { setOption(m_horizontalDensity, density); }
void CustomListTileLayout::setVerticalDensity(qreal density) { setOption(m_verticalDensity, density); }
void CustomListTileLayout::setRightToLeft(bool rightToLeft) { setOption(m_rightToLeft, rightToLeft); }

void CustomListTileLayout::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A change of height is ignored: updatePolish sets the implicit height, which can change the
    // height itself, and reacting to that would request another layout for nothing.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void CustomListTileLayout::layoutNow()
{
    // A polish that was already requested still runs at its usual time and repeats the work with
    // the values current then.
    updatePolish();
}

void CustomListTileLayout::updatePolish()
{
    ListTileGeometry::Input input;
    input.width = width();
    input.dense = m_dense;
    input.horizontalDensity = m_horizontalDensity;
    input.verticalDensity = m_verticalDensity;
    input.rightToLeft = m_rightToLeft;
    const qreal iconHeight = ListTileGeometry::iconMaxHeight(m_dense, m_verticalDensity);
    input.leading = iconChild(m_leading, input.width, iconHeight);
    input.trailing = iconChild(m_trailing, input.width, iconHeight);
    // The input must already hold both icons and the options here, since the width left for the
    // texts is worked out from them.
    const qreal textWidth = ListTileGeometry::textWidthFor(input);
    input.title = textChild(m_title, textWidth);
    input.subtitle = textChild(m_subtitle, textWidth);

    const ListTileGeometry geometry = ListTileGeometry::compute(input);
    place(m_leading, input.leading, geometry.leading);
    place(m_title, input.title, geometry.title);
    place(m_subtitle, input.subtitle, geometry.subtitle);
    place(m_trailing, input.trailing, geometry.trailing);
    // The row takes this height only while no explicit height is set on it.
    setImplicitHeight(geometry.height);
}
