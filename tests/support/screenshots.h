#pragma once

#include <QDir>
#include <QPointer>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QString>
#include <QTest>

#include "app_localizations.h"
#include "app_theme/app_fonts.h"
#include "support/test_time.h"

// What every screenshot test of a view needs: the app's style, fonts and texts, and one folder
// (VENDORA_SCREENSHOT_DIR, else "screenshots" in the build tree) for the pictures.
namespace Screenshots {

inline QString outputDir()
{
    const QString dir = qEnvironmentVariable("VENDORA_SCREENSHOT_DIR", QStringLiteral(VENDORA_BINARY_DIR "/screenshots"));
    QDir().mkpath(dir);
    return dir;
}

inline void prepareViews()
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
    AppFonts::load();
    AppLocalizations::instance().loadTranslations();
}

// Saves the window's picture as "<name>_<language>.png"; answers whether it was written.
inline bool save(QQuickWindow &window, const QString &name)
{
    const QString dir = outputDir();
    const QImage image = window.grabWindow();
    return !image.isNull()
        && image.save(dir + QStringLiteral("/%1_%2.png").arg(name, AppLocalizations::currentLanguageCode()));
}

// On a display without a window manager that other tests share (a run outside scripts/test),
// another test's window may take the keyboard at any moment: ask again until this one has it.
inline bool activate(QQuickWindow &window)
{
    return QTest::qWaitFor([&window] {
        if (!window.isActive())
            window.requestActivate();
        return window.isActive();
    }, TestTime::limit(5000));
}

// Keys go to `item` only while its window is active and the item holds the focus. The waits may
// destroy the item (a view rebuilding its delegates): that answers false.
inline bool holdKeyboard(QQuickWindow &window, QQuickItem &item)
{
    const QPointer<QQuickItem> held(&item);
    if (!activate(window) || !held)
        return false;
    held->forceActiveFocus();
    return QTest::qWaitFor([&held] { return held && held->hasActiveFocus(); }, TestTime::limit(5000));
}

} // namespace Screenshots
