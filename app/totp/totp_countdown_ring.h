/*
 * Offers QML a painted ring with a share and two colours, and reports a change to any of them
 * through one signal.
 */
#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The small ring of a generator card: the share of the interval still left, drawn clockwise from the top.
class TOTPCountdownRing : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal remaining READ remaining WRITE setRemaining NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY changed)

public:
    explicit TOTPCountdownRing(QQuickItem *parent = nullptr);

    [[nodiscard]] qreal remaining() const { return m_remaining; }
    // Values outside 0 to 1 are clamped, so paint() can count on that range.
    void setRemaining(qreal remaining);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] QColor trackColor() const { return m_trackColor; }
    void setTrackColor(const QColor &color);

    void paint(QPainter *painter) override;

signals:
    void changed();

private:
    // A full ring until setRemaining() brings another value.
    qreal m_remaining = 1;
    QColor m_color = Qt::black;
    QColor m_trackColor = Qt::lightGray;
};
