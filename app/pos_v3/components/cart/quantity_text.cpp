/*
 * Turns the text of a quantity field into the text its buttons write. Each step parses the text
 * with read, applies its own bounds and formats the result with POSTexts::plainNumber.
 */
#include "quantity_text.h"

#include "pos_v3/controllers/pos_texts.h"

#include <algorithm>
#include <cmath>

std::optional<double> QuantityText::read(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

QString QuantityText::minus(const QString &text)
{
    const auto value = read(text);
    return POSTexts::plainNumber(value ? std::max(*value - 1, 0.0) : 0);
}

QString QuantityText::plus(const QString &text, double maxValue)
{
    const auto value = read(text);
    if (!value)
        return POSTexts::plainNumber(1);
    const double next = *value + 1;
    return POSTexts::plainNumber(maxValue > 0 && next > maxValue ? maxValue : next);
}

QString QuantityText::returnMinus(const QString &text, double maxValue)
{
    const double value = read(text).value_or(1);
    // The inner max keeps the upper bound from dropping below 0, as std::clamp needs. With a limit
    // of 3, "5" gives 3, "1.5" gives 0.5 and "0.5" stays.
    return POSTexts::plainNumber(std::clamp(value > 1 ? value - 1 : value, 0.0, std::max(maxValue, 0.0)));
}

QString QuantityText::returnPlus(const QString &text, double maxValue)
{
    const auto value = read(text);
    return POSTexts::plainNumber(std::clamp(value ? *value + 1 : 1, 0.0, std::max(maxValue, 0.0)));
}

bool QuantityText::atLimit(const QString &text, double maxValue, bool isReturn)
{
    return (isReturn || maxValue > 0) && read(text).value_or(0) >= maxValue;
}
