#include "as_fixed_str.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace AsFixedStr {

double round2(double x)
{
    return std::round(x * 100) / 100;
}

QString asFixed(double x)
{
    if (!std::isfinite(x))
        return QString::number(x);
    // The double's exact decimal digits, rounded by hand at the third decimal: a 5 there is half
    // or more, and halves go away from zero (printf would send an exact half to the even digit).
    // The largest double has 309 digits before the point.
    char text[400];
    std::snprintf(text, sizeof text, "%.80f", x);
    std::string digits(text);
    const bool negative = digits.front() == '-';
    if (negative)
        digits.erase(0, 1);
    const std::size_t point = digits.find('.');
    std::string kept = digits.substr(0, point) + digits.substr(point + 1, 2);
    if (digits[point + 3] >= '5') {
        std::size_t index = kept.size();
        while (index > 0 && kept[index - 1] == '9')
            kept[--index] = '0';
        if (index == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[index - 1];
    }
    kept.insert(kept.size() - 2, 1, '.');
    return QString::fromLatin1((negative ? "-" : "") + kept);
}

} // namespace AsFixedStr
