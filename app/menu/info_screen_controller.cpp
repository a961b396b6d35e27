/*
 * Builds the version line at construction and, outside production, lets the user pick a log file
 * to open. startOpenLogger() runs openLogger() detached; that lists the folder with logPaths(),
 * gives the list page the name and path of each entry and waits for the value the page closes
 * with. Folder, navigation and file opener come in through Services, which runServices() fills
 * with the application's own.
 */
#include "menu/info_screen_controller.h"

#include "app_localizations.h"
#include "app_router.h"
#include "configuration/detached_task.h"
#include "configuration/service_configuration.h"
#include "diagnostic_log_file.h"

#include <QDesktopServices>
#include <QDir>

#include <algorithm>

namespace {

InfoScreenController::Services runServices()
{
    return {DiagnosticLogFile::defaultFolder(),
            [](QUrl source, QVariantMap properties) { return AppRouter::instance().normalNavigate(std::move(source), std::move(properties)); },
            [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }};
}

} // namespace

InfoScreenController::InfoScreenController(QObject *parent)
    : InfoScreenController(runServices(), ServiceConfiguration::environment(), ServiceConfiguration::isPROD(),
                           ServiceConfiguration::clientVersion(), parent)
{
}

// The label "Version", version 1.2 and environment DEV give the line "Version: 1.2 DEV".
InfoScreenController::InfoScreenController(Services services, QString environment, bool isProduction, QString version, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_isProduction(isProduction),
      m_versionLine(QStringLiteral("%1: %2 %3").arg(AppLocalizations::text(QStringLiteral("build_version_line")), version, environment))
{
}

std::optional<QStringList> InfoScreenController::logPaths(const QString &folder)
{
    const QDir dir(folder);
    // A missing or unreadable folder answers nothing, which openLogger() logs; an empty folder
    // answers an empty list, and the page still opens.
    if (!dir.exists() || !dir.isReadable())
        return std::nullopt;
    QStringList paths;
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted))
        paths << dir.filePath(name);
    std::ranges::reverse(paths);
    return paths;
}

QCoro::Task<> InfoScreenController::openLogger()
{
    if (m_isProduction)
        co_return;
    const auto paths = logPaths(m_services.logsFolder);
    if (!paths) {
        m_logger.error(QStringLiteral("The logs folder cannot be listed: ") + m_services.logsFolder);
        co_return;
    }
    QVariantList entries;
    // QDir joins paths with a forward slash on every platform, so the last section is the bare
    // name: /logs/a.txt gives a.txt.
    for (const QString &path : *paths)
        entries << QVariantMap{{QStringLiteral("name"), path.section(QLatin1Char('/'), -1)}, {QStringLiteral("path"), path}};
    // Copied: the screen may be gone when the list closes.
    const auto openFile = m_services.openFile;
    QVariantMap properties;
    properties.insert(QStringLiteral("entries"), entries);
    auto shown = m_services.navigate(QUrl(QStringLiteral("qrc:/Vendora/menu/LogListScreen.qml")), properties);
    const QVariant chosen = co_await std::move(shown);
    // Only a non-empty text counts as a choice; any other closing value opens nothing.
    if (chosen.typeId() == QMetaType::QString && !chosen.toString().isEmpty())
        openFile(chosen.toString());
}

void InfoScreenController::startOpenLogger()
{
    startDetached(openLogger(), m_logger);
}
