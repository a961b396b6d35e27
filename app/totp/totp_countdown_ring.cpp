/*
 * Paints a full track circle with an arc over it for the remaining share. Each setter ignores an
 * unchanged value and otherwise emits changed(), which the constructor ties to update(), so a new
 * value leads to a repaint.
 */
#include "totp/totp_countdown_ring.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr qreal kStroke = 4;
// QPainter angles are sixteenths of a degree, counter-clockwise from three o'clock.
constexpr int kTop = 90 * 16;
constexpr int kFullCircle = 360 * 16;
} // namespace

TOTPCountdownRing::TOTPCountdownRing(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &TOTPCountdownRing::changed, this, [this] { update(); });
}

void TOTPCountdownRing::setRemaining(qreal remaining)
{
    remaining = std::clamp<qreal>(remaining, 0, 1);
    if (qFuzzyCompare(remaining, m_remaining))
        return;
    m_remaining = remaining;
    emit changed();
}

void TOTPCountdownRing::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit changed();
}

void TOTPCountdownRing::setTrackColor(const QColor &color)
{
    if (color == m_trackColor)
        return;
    m_trackColor = color;
    emit changed();
}

void TOTPCountdownRing::paint(QPainter *painter)
{
    // The pen is centred on the outline, so the circle shrinks by one stroke to stay inside the
    // item: 24 by 24 gives side 20 at (2, 2).
    const qreal side = std::min(width(), height()) - kStroke;
    const QRectF ring((width() - side) / 2, (height() - side) / 2, side, side);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_trackColor, kStroke));
    painter->drawEllipse(ring);
    painter->setPen(QPen(m_color, kStroke, Qt::SolidLine, Qt::RoundCap));
    // A negative span runs clockwise: 0.25 gives -1440, a quarter turn from the top.
    painter->drawArc(ring, kTop, -static_cast<int>(m_remaining * kFullCircle));
}
