#include "as_fixed_str.h"

#include <cmath>
#include <cstdio>

namespace AsFixedStr {

double round2(double x)
{
    return std::round(x * 100) / 100;
}

QString asFixed(double x)
{
    // printf keeps "-0.00" where QString::number would drop the sign.
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", x);
    return QString::fromLatin1(text);
}

} // namespace AsFixedStr
