/*
 * Keeps the marked display name apart from the language in force until confirm passes it to
 * changeLanguage. That looks up the name, sets the current language, has the app model update its
 * locale and calls the close callback. One constructor takes the model and the callback from the
 * running app, the other from its caller.
 */
#include "settings/language_screen_controller.h"

#include "app_localizations.h"
#include "app_model.h"
#include "app_router.h"
#include "configuration/detached_task.h"
#include "screen_services.h"


LanguageScreenController::LanguageScreenController(QObject *parent)
    : LanguageScreenController(ScreenServices::current().model(), [] { AppRouter::instance().goBack(); }, parent)
{
}

LanguageScreenController::LanguageScreenController(AppModel &appModel, std::function<void()> close, QObject *parent)
    : QObject(parent), m_appModel(appModel), m_close(std::move(close)),
      m_chosenLanguage(AppLocalizations::selectedLanguage().value_or(QString()))
{
}

QStringList LanguageScreenController::languages()
{
    return AppLocalizations::languages();
}

void LanguageScreenController::setChosenLanguage(const QString &name)
{
    // Setting the same name again emits nothing, and a name outside the list leaves the mark as it
    // was.
    if (name == m_chosenLanguage || !languages().contains(name))
        return;
    m_chosenLanguage = name;
    emit chosenLanguageChanged();
}

void LanguageScreenController::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

QCoro::Task<> LanguageScreenController::changeLanguage(QString name)
{
    setBusy(true);
    const auto &languagesMap = AppLocalizations::languagesMap();
    // The map is searched by its display names, and the key found is what setCurrentLanguage
    // takes.
    const auto language = std::ranges::find_if(languagesMap, [&name](const auto &entry) { return entry.second == name; });
    if (language != languagesMap.end()) {
        AppLocalizations::instance().setCurrentLanguage(language->first);
        m_appModel.updateLocale();
    } else {
        m_logger.error(QStringLiteral("Not a language of the app: ") + name);
    }
    // Also reached for an unknown name, which is logged and changes no language, but still closes
    // the screen.
    setBusy(false);
    m_close();
    co_return;
}

void LanguageScreenController::confirm()
{
    startDetached(changeLanguage(m_chosenLanguage), m_logger);
}
