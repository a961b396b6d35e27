/*
 * Derives the error afresh on each read from the trimmed text, so blanks alone count as empty and
 * outer spaces use up none of the limit.
 */
#include "pos_v3/components/pos_field_input.h"

#include "app_localizations.h"

QString POSFieldInput::errorText() const
{
    const QString trimmed = value();
    if (trimmed.isEmpty())
        return AppLocalizations::text(QStringLiteral("empty_field"));
    if (trimmed.size() > maxLength)
        return AppLocalizations::text(QStringLiteral("max_length_is")) + QString::number(maxLength);
    return {};
}

void POSFieldInput::setText(const QString &text)
{
    m_text = text;
    emit textChanged();
}
