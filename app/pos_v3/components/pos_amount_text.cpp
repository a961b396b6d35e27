/*
 * Converts in the C locale, so "1,5" gives none, as do "inf" and "nan".
 */
#include "pos_v3/components/pos_amount_text.h"

#include <cmath>

namespace POSAmountText {

std::optional<double> parse(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace POSAmountText
