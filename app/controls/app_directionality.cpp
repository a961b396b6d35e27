/*
 * Answers direction questions from the selected language; a language change emits changed(), on
 * which bound views read them again.
 */
#include "controls/app_directionality.h"

#include "app_localizations.h"

#include <QLocale>

AppDirectionality::AppDirectionality(QObject *parent) : QObject(parent)
{
    connect(&AppLocalizations::instance(), &AppLocalizations::languageChanged, this, &AppDirectionality::changed);
}

bool AppDirectionality::isRightToLeft()
{
    return AppLocalizations::isSelectedLanguageRTL();
}

Qt::LayoutDirection AppDirectionality::textDirectionality()
{
    return isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

bool AppDirectionality::isArabicSelected()
{
    // Reads the default QLocale rather than AppLocalizations, so it depends on that default
    // following the language.
    return QLocale().language() == QLocale::Arabic;
}
