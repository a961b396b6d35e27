/*
 * Keeps one text as typed and derives both the trimmed value and the error from it, so a single
 * change signal refreshes all three properties.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The field behind POSFieldWidget: a required text of at most 500 characters.
class POSFieldInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString value READ value NOTIFY textChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY textChanged)

public:
    using QObject::QObject;

    // Counted in UTF-16 units after trimming: 500 passes, 501 fails.
    static constexpr qsizetype maxLength = 500;

    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QString value() const { return m_text.trimmed(); }
    [[nodiscard]] QString errorText() const;
    void setText(const QString &text);

signals:
    void textChanged();

private:
    QString m_text;
};
