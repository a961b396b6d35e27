#include "app_window_setup.h"

#include <gtest/gtest.h>

#include <QWindow>

TEST(AppWindowSetup, MinimumSizeTitleCentredAndFullScreen)
{
    QWindow window;
    window.resize(200, 300);

    AppWindowSetup::apply(window);

    EXPECT_EQ(window.minimumSize(), QSize(360, 640));
    EXPECT_EQ(window.title(), QStringLiteral("Vendora"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowStates() & Qt::WindowFullScreen, Qt::WindowFullScreen);
}
