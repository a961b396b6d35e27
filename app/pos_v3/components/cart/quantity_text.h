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

    // The text as a number, when it is one.
    [[nodiscard]] static std::optional<double> read(const QString &text);
    // One less, never below 0; 0.0 when the text is no number.
    Q_INVOKABLE static QString minus(const QString &text);
    // One more, at most `maxValue` when it is above 0; 1.0 when the text is no number.
    Q_INVOKABLE static QString plus(const QString &text, double maxValue = 0);
    // A returned quantity: between 0 and `maxValue`; minus stops at 1, and no number counts as 1.
    Q_INVOKABLE static QString returnMinus(const QString &text, double maxValue);
    Q_INVOKABLE static QString returnPlus(const QString &text, double maxValue);
    // Whether plus can add nothing: the text is at `maxValue` already (a limit only above 0 outside returns).
    Q_INVOKABLE static bool atLimit(const QString &text, double maxValue, bool isReturn);
};
