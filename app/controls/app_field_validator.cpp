/*
 * Answers empty text with the stored message; were that message empty too, the text would count as
 * acceptable.
 */
#include "controls/app_field_validator.h"

void RequiredFieldValidator::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    emit messageChanged();
}

QString RequiredFieldValidator::validate(const QString &text) const
{
    return text.isEmpty() ? m_message : QString();
}
