#pragma once

#include "controls/list_tile_geometry.h"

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

    void setLeading(QQuickItem *item);
    void setTitle(QQuickItem *item);
    void setSubtitle(QQuickItem *item);
    void setTrailing(QQuickItem *item);
    void setDense(bool dense);
    void setHorizontalDensity(qreal density);
    void setVerticalDensity(qreal density);
    void setRightToLeft(bool rightToLeft);

    // Lays the slots out now instead of at the next frame.
    Q_INVOKABLE void layoutNow();

signals:
    void slotsChanged();
    void layoutOptionsChanged();

protected:
    void updatePolish() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void adopt(QPointer<QQuickItem> &slot, QQuickItem *item);
    template<typename T>
    void setOption(T &member, T value);

    QPointer<QQuickItem> m_leading;
    QPointer<QQuickItem> m_title;
    QPointer<QQuickItem> m_subtitle;
    QPointer<QQuickItem> m_trailing;
    bool m_dense = false;
    qreal m_horizontalDensity = 0;
    qreal m_verticalDensity = 0;
    bool m_rightToLeft = false;
};
