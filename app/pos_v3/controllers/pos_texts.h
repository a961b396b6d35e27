#pragma once

#include <QString>
#include <QStringList>

// Translated texts of the point of sale with their "%s" place-holders filled in order. The
// translation is never used as a format: each "%s" is replaced by hand.
namespace POSTexts {

[[nodiscard]] QString text(const QString &key, const QStringList &values = {});
// A number as its plain text, always with a decimal part (5 reads "5.0").
[[nodiscard]] QString plainNumber(double value);

} // namespace POSTexts
