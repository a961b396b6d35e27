#pragma once

#include <QStringList>

// Registers the fonts bundled with the app so the theme's families resolve on every platform.
class AppFonts
{
public:
    // Answers the families that were registered; a font that fails to load is logged and skipped.
    static QStringList load();
};
