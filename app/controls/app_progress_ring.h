/*
 * Declares a painted QML item whose look depends on a progress value and two colours. Changing one
 * of them through its setter schedules a repaint, in which Qt calls paint().
 */
#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A circular progress indicator that shows how far a task has come: an arc from the top, clockwise.
class AppProgressRing : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY colorChanged)

public:
    explicit AppProgressRing(QQuickItem *parent = nullptr);

    // Returns the value as it was set, even outside 0..1; only the drawing limits it.
    [[nodiscard]] double value() const { return m_value; }
    void setValue(double value);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] QColor trackColor() const { return m_trackColor; }
    void setTrackColor(const QColor &color);

    void paint(QPainter *painter) override;

signals:
    void valueChanged();
    // Shared by both colour properties, so a change of either makes bindings on both evaluate
    // again.
    void colorChanged();

private:
    double m_value = 0;
    QColor m_color = Qt::black;
    QColor m_trackColor = Qt::lightGray;
};
