#include "app_entry.h"

#include "app_localizations.h"
#include "app_storage.h"
#include "app_state.h"
#include "app_theme/app_fonts.h"
#include "app_window_setup.h"
#include "configuration/deployment_settings.h"
#include "configuration/detached_task.h"
#include "configuration/service_configuration.h"
#include "diagnostic_log_file.h"
#include "controls/app_dialog_service.h"
#include "keychain_credential_store.h"
#include "logger_with_tag.h"
#include "notifications/push_notification_settings.h"
#include "pos_v3/database/pos_database_controller.h"
#include "pos_v3/database/pos_database_open_failure_dialog.h"
#include "pos_v3/database/pos_store_folder_lock.h"
#include "pos_v3/helpers/headless_browser.h"
#include "startup_mark.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>


namespace {

// Tells the user why this instance cannot have the device's stores, until the window is closed.
int refuseStores(const POSStoreFolderLock &lock)
{
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("message"), lock.refusal()},
                                 {QStringLiteral("closeLabel"), AppLocalizations::text(QStringLiteral("close"))}});
    engine.load(QUrl(QStringLiteral("qrc:/Vendora/pos_v3/database/POSStoreUnavailableWindow.qml")));
    if (!engine.rootObjects().isEmpty())
        QGuiApplication::exec();
    return 1;
}

} // namespace

int vendora_run(int argc, char *argv[])
{
    // Receipts render in Qt WebEngine; its print dialog needs widgets.
    HeadlessBrowser::prepareProcess();
    QApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Vendora"));
    QGuiApplication::setOrganizationName(QStringLiteral("Vendora"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // The log list of the information screen shows these files.
    const DiagnosticLogFile logFile(DiagnosticLogFile::defaultFolder());

    const auto credentials = std::make_shared<KeychainCredentialStore>();
    AppLocalizations::instance().loadTranslations();
    AppLocalizations::instance().setInitialLocale(AppStorage(credentials));
    AppFonts::load();
    // Two instances on the same stores would refuse each other's sales; the first one keeps them.
    // Without a lock written, nor would a sale be.
    const POSStoreFolderLock storeLock;
    if (!storeLock.isHeld())
        return refuseStores(storeLock);
    // The one service behind every dialog, sheet and toast; Main.qml hosts its views.
    AppDialogService dialogs(nullptr);
    POSDatabaseController::setOpenFailureHandler(
        [&dialogs](const QString &message) { POSDatabaseOpenFailureDialog::show(dialogs, message); });
    POSDatabaseController::setUpgradeNoticeHandler([&dialogs](const QString &message) {
        POSDatabaseOpenFailureDialog::show(dialogs, message, QStringLiteral("attention"));
    });
    // A missing or broken settings file is shown at launch: without it the app could only look offline.
    const LoggerWithTag logger = makeLogger(QStringLiteral("AppEntry"));
    if (const auto problem = ServiceConfiguration::loadDeploymentSettings(DeploymentSettings::defaultFileName()))
        startDetached(dialogs.showErrorDialog(AppLocalizations::text(QStringLiteral("deployment_settings_error")), *problem), logger);
    logger.info(QStringLiteral("Service environment: ") + ServiceConfiguration::environment());
    AppState state(credentials, [](QString token) { return PushNotificationSettings::instance().removeSubscription(std::move(token)); });
    state.start();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Vendora/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst())) {
        AppWindowSetup::apply(*window);
        StartupMark::watch(*window, state);
    }
    const int exitCode = QGuiApplication::exec();
    // The dialog service ends with this function; the database controllers must not reach it after.
    POSDatabaseController::setOpenFailureHandler({});
    POSDatabaseController::setUpgradeNoticeHandler({});
    return exitCode;
}
