/*
 * Locates and opens the application's INI preferences, creating their folder when needed.
 */
#include "preferences_store.h"

#include <QDir>
#include <QStandardPaths>

namespace PreferencesStore {

QString fileName()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // writableLocation only names the folder, which may not exist yet.
    QDir().mkpath(folder);
    return folder + QStringLiteral("/preferences.ini");
}

std::unique_ptr<QSettings> open()
{
    return std::make_unique<QSettings>(fileName(), QSettings::IniFormat);
}

} // namespace PreferencesStore
