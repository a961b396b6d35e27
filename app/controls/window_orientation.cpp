/*
 * Finds the window that stands for the app and judges its shape from its current size, at each
 * call anew.
 */
#include "controls/window_orientation.h"

#include "controls/app_layout_metrics.h"

#include <QGuiApplication>
#include <QWindow>

namespace WindowOrientation {

namespace {

QWindow *appWindow()
{
    // Without a focused window, as when the app is in the background, the first visible top-level
    // window counts.
    QWindow *window = QGuiApplication::focusWindow();
    if (!window) {
        const auto windows = QGuiApplication::topLevelWindows();
        const auto shown = std::find_if(windows.begin(), windows.end(), [](QWindow *candidate) { return candidate->isVisible(); });
        window = shown == windows.end() ? nullptr : *shown;
    }
    return window;
}

} // namespace

bool isLandscape()
{
    const QWindow *window = appWindow();
    return window && AppLayoutMetrics::isLandscape(window->width(), window->height());
}

bool isPortrait()
{
    // Not simply the negation of isLandscape(), as both answer false without a window.
    const QWindow *window = appWindow();
    return window && !AppLayoutMetrics::isLandscape(window->width(), window->height());
}

} // namespace WindowOrientation
