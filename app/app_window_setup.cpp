#include "app_window_setup.h"

#include <QScreen>
#include <QWindow>

namespace AppWindowSetup {

void apply(QWindow &window)
{
    window.setMinimumSize(QSize(360, 640));
    window.resize(window.size().expandedTo(window.minimumSize()));
    // Centred first, so the window comes back to the middle when it leaves full screen.
    if (const QScreen *screen = window.screen()) {
        QRect frame(QPoint(), window.size());
        frame.moveCenter(screen->availableGeometry().center());
        window.setPosition(frame.topLeft());
    }
    window.setTitle(QStringLiteral("Vendora"));
    window.showFullScreen();
}

} // namespace AppWindowSetup
