#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Width and badge place of POSButtonWidget for the window's size and the text direction.
class POSButtonMetrics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit POSButtonMetrics(QObject *parent = nullptr) : QObject(parent) {}

    // In landscape always 1/11 of the window; in portrait the given width, else 1/3 of the window.
    Q_INVOKABLE static qreal buttonWidth(qreal windowWidth, qreal windowHeight, qreal width);
    // Horizontal shift of the badge from the button's start corner; width <= 0 means none given.
    Q_INVOKABLE static qreal badgeShift(qreal windowWidth, qreal windowHeight, qreal width, bool rightToLeft);
};
