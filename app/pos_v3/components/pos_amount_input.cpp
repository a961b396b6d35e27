/*
 * Keeps the typed text as the source of the amount: value and error are worked out from it at each
 * read, so the setters just store and then emit the one signal the properties share.
 */
#include "pos_v3/components/pos_amount_input.h"

#include "app_localizations.h"
#include "pos_v3/components/pos_amount_text.h"
#include "pos_v3/models/as_fixed_str.h"

double POSAmountInput::value() const
{
    return POSAmountText::parse(m_text).value_or(m_nullValue);
}

QString POSAmountInput::errorText() const
{
    if (!m_edited)
        return {};
    const std::optional<double> amount = POSAmountText::parse(m_text);
    // 0 passes, and so does -5 once negatives are allowed; empty text fails here even though
    // value() gives nullValue for it.
    if (!amount || (*amount < 0 && !m_allowNegative))
        return AppLocalizations::text(QStringLiteral("invalid_amount"));
    return {};
}

void POSAmountInput::setText(const QString &text)
{
    m_text = text;
    m_edited = true;
    emit textChanged();
}

void POSAmountInput::setAllowNegative(bool allow)
{
    m_allowNegative = allow;
    emit textChanged();
}

void POSAmountInput::setNullValue(double value)
{
    m_nullValue = value;
    emit textChanged();
}

void POSAmountInput::show(double value, int radixCount)
{
    m_text = radixCount == 2 ? asFixed(value) : QString::number(value, 'f', radixCount);
    m_edited = false;
    emit textChanged();
}
