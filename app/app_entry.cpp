#include "app_entry.h"

#include "app_localizations.h"
#include "app_storage.h"
#include "app_theme/app_fonts.h"
#include "controls/app_dialog_service.h"
#include "keychain_credential_store.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int vendora_run(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Vendora"));
    QGuiApplication::setOrganizationName(QStringLiteral("Vendora"));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    const auto credentials = std::make_shared<KeychainCredentialStore>();
    AppLocalizations::instance().loadTranslations();
    AppLocalizations::instance().setInitialLocale(AppStorage(credentials));
    AppFonts::load();
    // The one service behind every dialog, sheet and toast; Main.qml hosts its views.
    AppDialogService dialogs(nullptr);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Vendora/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
