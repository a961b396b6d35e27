/*
 * Scales each frame value separately, dropping fractions toward zero: at 144 DPI, 15 becomes 22
 * and -15 becomes -22.
 */
#include "dpi_scale.h"

DpiScale::Frame DpiScale::scaled(const Frame &atDefaultDpi, unsigned dpi)
{
    const double scale = dpi / 96.0;
    const auto cut = [scale](int value) { return static_cast<int>(value * scale); };
    return {cut(atDefaultDpi.x), cut(atDefaultDpi.y), cut(atDefaultDpi.width), cut(atDefaultDpi.height)};
}
