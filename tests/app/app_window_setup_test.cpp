/*
 * Applies the window setup to a real QWindow, then checks the placement arithmetic on its own with
 * made-up screen areas.
 */
#include "app_window_setup.h"

#include <gtest/gtest.h>

#include <QWindow>

TEST(AppWindowSetup, MinimumSizeTitleCentredAndFullScreen)
{
    QWindow window;
    // Starts below the minimum in both directions, so the setup has something to correct.
    window.resize(200, 300);

    AppWindowSetup::apply(window);

    EXPECT_EQ(window.minimumSize(), QSize(360, 640));
    EXPECT_EQ(window.title(), QStringLiteral("Vendora"));
    EXPECT_TRUE(window.isVisible());
    // Masked because the window may carry other state flags besides full screen.
    EXPECT_EQ(window.windowStates() & Qt::WindowFullScreen, Qt::WindowFullScreen);
}

// Nothing places the window on a till without a window manager: it must fit the screen by itself.
TEST(AppWindowSetup, TheWindowLiesWithinTheScreensFreeArea)
{
    struct Case
    {
        QRect available;
        QRect placed;
    };
    const QSize wanted(1024, 768);
    const QSize minimum(360, 640);
    for (const Case &till : {
             // The wanted size is centred when the area holds it: (1920 - 1024) / 2 = 448 and
             // (1080 - 768) / 2 = 156. If either side is too short, the window takes the whole
             // area. The last area starts at x 1920, giving 1920 + 128 = 2048.
             Case{QRect(0, 0, 800, 1280), QRect(0, 0, 800, 1280)},
             Case{QRect(0, 0, 360, 640), QRect(0, 0, 360, 640)},
             Case{QRect(0, 24, 1000, 700), QRect(0, 24, 1000, 700)},
             Case{QRect(0, 0, 1920, 1080), QRect(448, 156, 1024, 768)},
             Case{QRect(1920, 0, 1280, 1024), QRect(2048, 128, 1024, 768)},
         }) {
        const QRect placed = AppWindowSetup::placement(wanted, minimum, till.available);
        EXPECT_EQ(placed, till.placed) << till.available.width() << "x" << till.available.height();
        EXPECT_TRUE(till.available.contains(placed));
    }
}
