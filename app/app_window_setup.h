#pragma once

class QWindow;

// Prepares the main window once it exists: never smaller than 360 by 640, centred on its
// screen, titled "Vendora", full screen and shown.
namespace AppWindowSetup {

void apply(QWindow &window);

} // namespace AppWindowSetup
