#pragma once

#include <QString>

// Money of the point of sale: two decimals, halves away from zero.
namespace AsFixedStr {

// Rounds the double-precision product x × 100, so 1.005 (100.49999…) gives 1.00 and −0.125 gives −0.13.
[[nodiscard]] double round2(double x);
// Exactly two decimals as fixed-point formatting gives them; a negative value that rounds to zero keeps its sign.
[[nodiscard]] QString asFixed(double x);

} // namespace AsFixedStr

using AsFixedStr::asFixed;
using AsFixedStr::round2;
