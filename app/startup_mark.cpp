#include "startup_mark.h"

#include "app_state.h"

#include <QQuickWindow>

#include <cstdio>

namespace StartupMark {

namespace {

void markNextFrame(QQuickWindow &window)
{
    // A frame whose scene was taken before the page came may still be swapped after it: the frame
    // after the next animation step holds the page.
    QObject::connect(&window, &QQuickWindow::afterAnimating, &window, [&window] {
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [] {
            std::puts(line);
            std::fflush(stdout);
        }, Qt::SingleShotConnection);
    }, Qt::SingleShotConnection);
    window.update();
}

} // namespace

void watch(QQuickWindow &window, const AppState &state)
{
    if (!qEnvironmentVariableIsSet("VENDORA_STARTUP_MARK"))
        return;
    if (!state.isLoading()) {
        markNextFrame(window);
        return;
    }
    QObject::connect(&state, &AppState::homePageChanged, &window, [&window] { markNextFrame(window); }, Qt::SingleShotConnection);
}

} // namespace StartupMark
