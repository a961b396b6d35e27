#pragma once

#include <QString>

// The two kinds of transaction the till makes, compared without regard to letter case.
namespace POSTransactionType {

inline const QString sales = QStringLiteral("Sales");
inline const QString returns = QStringLiteral("Returns");

[[nodiscard]] inline bool isSales(const QString &type)
{
    return type.compare(sales, Qt::CaseInsensitive) == 0;
}

[[nodiscard]] inline bool isReturns(const QString &type)
{
    return type.compare(returns, Qt::CaseInsensitive) == 0;
}

} // namespace POSTransactionType
