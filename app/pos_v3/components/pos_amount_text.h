#pragma once

#include <QString>

#include <optional>

// The number typed in an amount field: the trimmed text read as a decimal with "." as its point,
// or none when it is not one (also when empty).
namespace POSAmountText {

[[nodiscard]] std::optional<double> parse(const QString &text);

} // namespace POSAmountText
