#pragma once

#include <QRect>
#include <QSize>

class QWindow;

// Prepares the main window once it exists: never smaller than 360 by 640, within and centred on
// its screen's free area, titled "Vendora", full screen and shown.
namespace AppWindowSetup {

void apply(QWindow &window);

// Where a window of that size goes on a screen whose free area is `available`: centred, and
// shrunk to fill the area when the area is smaller in either direction.
[[nodiscard]] QRect placement(QSize wanted, QSize minimum, QRect available);

} // namespace AppWindowSetup
