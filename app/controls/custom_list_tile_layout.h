/*
 * Declares a row item whose properties fall into three groups, slots, layout options and colours,
 * each with one shared change signal. Changes to the first two lead to a new layout at the next
 * polish, while colour changes are written straight to the slot items. The slots are weak
 * pointers, so a slot whose item is destroyed reads as null.
 */
#pragma once

#include "controls/list_tile_geometry.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QQuickItem>

// Places the four slots of CustomListTile by ListTileGeometry and sizes the row to fit them.
class CustomListTileLayout : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *leading READ leading WRITE setLeading NOTIFY slotsChanged)
    Q_PROPERTY(QQuickItem *title READ title WRITE setTitle NOTIFY slotsChanged)
    Q_PROPERTY(QQuickItem *subtitle READ subtitle WRITE setSubtitle NOTIFY slotsChanged)
    Q_PROPERTY(QQuickItem *trailing READ trailing WRITE setTrailing NOTIFY slotsChanged)
    Q_PROPERTY(bool dense READ dense WRITE setDense NOTIFY layoutOptionsChanged)
    Q_PROPERTY(qreal horizontalDensity READ horizontalDensity WRITE setHorizontalDensity NOTIFY layoutOptionsChanged)
    Q_PROPERTY(qreal verticalDensity READ verticalDensity WRITE setVerticalDensity NOTIFY layoutOptionsChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft NOTIFY layoutOptionsChanged)
    // While set (a disabled or selected tile), the title and subtitle texts and the icons of the
    // leading and trailing slots take these colours; otherwise each keeps its own.
    Q_PROPERTY(bool overridesColors READ overridesColors WRITE setOverridesColors NOTIFY colorsChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor subtitleColor READ subtitleColor WRITE setSubtitleColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor iconColor READ iconColor WRITE setIconColor NOTIFY colorsChanged)

public:
    explicit CustomListTileLayout(QQuickItem *parent = nullptr);

    [[nodiscard]] QQuickItem *leading() const { return m_leading; }
    [[nodiscard]] QQuickItem *title() const { return m_title; }
    [[nodiscard]] QQuickItem *subtitle() const { return m_subtitle; }
    [[nodiscard]] QQuickItem *trailing() const { return m_trailing; }
    [[nodiscard]] bool dense() const { return m_dense; }
    [[nodiscard]] qreal horizontalDensity() const { return m_horizontalDensity; }
    [[nodiscard]] qreal verticalDensity() const { return m_verticalDensity; }
    [[nodiscard]] bool rightToLeft() const { return m_rightToLeft; }
    [[nodiscard]] bool overridesColors() const { return m_overridesColors; }
    [[nodiscard]] QColor textColor() const { return m_textColor; }
    [[nodiscard]] QColor subtitleColor() const { return m_subtitleColor; }
    [[nodiscard]] QColor iconColor() const { return m_iconColor; }

    // Null empties the slot, and giving the item it already holds does nothing.
    void setLeading(QQuickItem *item);
    void setTitle(QQuickItem *item);
    void setSubtitle(QQuickItem *item);
    void setTrailing(QQuickItem *item);
    // An equal value emits nothing, so a binding that yields the same result again causes no new
    // layout.
    void setDense(bool dense);
    void setHorizontalDensity(qreal density);
    void setVerticalDensity(qreal density);
    void setRightToLeft(bool rightToLeft);
    void setOverridesColors(bool overrides);
    void setTextColor(const QColor &color);
    void setSubtitleColor(const QColor &color);
    void setIconColor(const QColor &color);

    // Lays the slots out now instead of at the next frame.
    Q_INVOKABLE void layoutNow();

signals:
    // Shared by the four slots, so bindings to each of them are read again when one changes. The
    // constructor connects it to polish.
    void slotsChanged();
    void layoutOptionsChanged();
    // Not connected to polish, as a colour has no effect on sizes or positions.
    void colorsChanged();

protected:
    // Runs in the polish step before a frame and directly from layoutNow. It reads the current
    // width and options, then writes the children's geometry and the row's implicit height.
    void updatePolish() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // The common body of the slot setters; `slot` is one of the four pointers below. The old
    // item's connections and saved colour are dropped before the new item is connected and tinted.
    void adopt(QPointer<QQuickItem> &slot, QQuickItem *item);
    // Can be repeated freely, because paint does not save an item's colour again while one is
    // saved.
    void applyColors();
    void setColor(QColor &member, const QColor &color);
    // Gives a slot the tile's colour, keeping its own to give back, or gives its own back.
    void paint(QQuickItem *item, bool applies, const QColor &color);
    // Values are compared exactly, for the densities as well, and a difference emits
    // layoutOptionsChanged.
    template<typename T>
    void setOption(T &member, T value);

    // The row does not own these items through the pointers.
    QPointer<QQuickItem> m_leading;
    QPointer<QQuickItem> m_title;
    QPointer<QQuickItem> m_subtitle;
    QPointer<QQuickItem> m_trailing;
    bool m_dense = false;
    qreal m_horizontalDensity = 0;
    qreal m_verticalDensity = 0;
    bool m_rightToLeft = false;
    bool m_overridesColors = false;
    // The three colours start out invalid, and an invalid colour overrides nothing: the items
    // concerned keep their own even while overridesColors is set.
    QColor m_textColor;
    QColor m_subtitleColor;
    QColor m_iconColor;
    // Holds the own colour of items that are painted over. An entry tells paint that there is
    // something to give back, and adopt removes it when another item takes the slot.
    QHash<QQuickItem *, QVariant> m_ownColors;
};
