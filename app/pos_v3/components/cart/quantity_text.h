#pragma once

#include <QObject>
#include <QString>

#include <optional>
#include <QtQml/qqmlregistration.h>

// What the minus and plus buttons of a quantity field write.
class QuantityText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // One less, never below 0; 0.0 when the text is no number.
    Q_INVOKABLE static QString minus(const QString &text);
    // One more, at most `maxValue` when it is above 0; 1.0 when the text is no number.
    Q_INVOKABLE static QString plus(const QString &text, double maxValue = 0);
};
