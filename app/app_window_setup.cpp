#include "app_window_setup.h"

#include <QScreen>
#include <QWindow>

namespace AppWindowSetup {

QRect placement(QSize wanted, QSize minimum, QRect available)
{
    // Without a window manager full screen is only asked, never done: the window must fit by itself.
    const bool fits = wanted.width() <= available.width() && wanted.height() <= available.height();
    const QSize size = (fits ? wanted : available.size()).expandedTo(minimum);
    QRect frame(QPoint(), size);
    frame.moveCenter(available.center());
    return frame;
}

void apply(QWindow &window)
{
    window.setMinimumSize(QSize(360, 640));
    window.resize(window.size().expandedTo(window.minimumSize()));
    // Centred first, so the window comes back to the middle when it leaves full screen.
    if (const QScreen *screen = window.screen())
        window.setGeometry(placement(window.size(), window.minimumSize(), screen->availableGeometry()));
    window.setTitle(QStringLiteral("Vendora"));
    window.showFullScreen();
}

} // namespace AppWindowSetup
