/*
 * Paints a track ring with a progress arc over it. Each setter ignores an unchanged value,
 * otherwise stores it, notifies and asks for a repaint, and paint() reads the stored values.
 */
#include "app_progress_ring.h"

#include <QPainter>

#include <algorithm>

AppProgressRing::AppProgressRing(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AppProgressRing::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged();
    update();
}

void AppProgressRing::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void AppProgressRing::setTrackColor(const QColor &color)
{
    if (color == m_trackColor)
        return;
    m_trackColor = color;
    emit colorChanged();
    update();
}

void AppProgressRing::paint(QPainter *painter)
{
    const qreal stroke = std::max<qreal>(2.0, std::min(width(), height()) / 8.0);
    // The pen is centred on the outline, so insetting by half a stroke keeps the full line inside
    // the item.
    const QRectF ring = boundingRect().adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_trackColor, stroke));
    painter->drawEllipse(ring);
    // Values outside 0..1 (a service that counts up) show as empty or full.
    const double shown = std::clamp(m_value, 0.0, 1.0);
    painter->setPen(QPen(m_color, stroke, Qt::SolidLine, Qt::RoundCap));
    // QPainter counts sixteenths of a degree from three o'clock, counter-clockwise: 90 * 16 is the
    // top and a negative span runs clockwise. A value of 0.25 gives -1440, a quarter turn.
    painter->drawArc(ring, 90 * 16, -static_cast<int>(shown * 360 * 16));
}
