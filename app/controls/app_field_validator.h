#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Decides whether a field's text is acceptable: the kit's text fields show the answer.
class AppFieldValidator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A kind of validator is made instead")

public:
    using QObject::QObject;

    // Why the text is not acceptable; empty when it is.
    Q_INVOKABLE virtual QString validate(const QString &text) const = 0;
};

// Accepts any text that is not empty (blanks alone pass); an empty one gets `message`, by default
// one blank, which marks the field without a line of text under it.
class RequiredFieldValidator : public AppFieldValidator
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)

public:
    using AppFieldValidator::AppFieldValidator;

    [[nodiscard]] QString message() const { return m_message; }
    void setMessage(const QString &message);
    QString validate(const QString &text) const override;

signals:
    void messageChanged();

private:
    QString m_message = QStringLiteral(" ");
};
