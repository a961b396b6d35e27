#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The field behind POSAmountWidget: the typed text, the amount it stands for and its check.
class POSAmountInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool allowNegative READ allowNegative WRITE setAllowNegative NOTIFY textChanged)
    Q_PROPERTY(double nullValue READ nullValue WRITE setNullValue NOTIFY textChanged)
    Q_PROPERTY(double value READ value NOTIFY textChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY textChanged)

public:
    using QObject::QObject;

    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] bool allowNegative() const { return m_allowNegative; }
    [[nodiscard]] double nullValue() const { return m_nullValue; }
    // The trimmed text as a number, or `nullValue` when it is not one.
    [[nodiscard]] double value() const;
    // "invalid_amount" once edited, for a text that is no number or is negative without allowNegative.
    [[nodiscard]] QString errorText() const;

    // A user's edit: the amount is checked from now on.
    void setText(const QString &text);
    void setAllowNegative(bool allow);
    void setNullValue(double value);
    // The starting amount, with two decimals or `radixCount` of them; not an edit.
    Q_INVOKABLE void show(double value, int radixCount = 2);

signals:
    void textChanged();

private:
    QString m_text;
    bool m_allowNegative = false;
    double m_nullValue = 0;
    bool m_edited = false;
};
