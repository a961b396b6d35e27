#include "pos_v3/database/pos_database_open_failure_dialog.h"

#include "app_localizations.h"
#include "controls/app_dialog_service.h"

#include <gtest/gtest.h>

TEST(POSDatabaseOpenFailureDialog, ShowsTheFailureUnderTheErrorTitleWithACloseButton)
{
    AppLocalizations::instance().loadTranslations();
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    AppDialogService dialogs(nullptr);
    const QString failure = QStringLiteral("There is no migration supplied to update the database to the current version. Aborting the migration.");

    POSDatabaseOpenFailureDialog::show(dialogs, failure);

    AppSurfaceModel &surfaces = *dialogs.surfaces();
    ASSERT_EQ(surfaces.rowCount(), 1);
    const QModelIndex dialog = surfaces.index(0);
    EXPECT_EQ(surfaces.data(dialog, AppSurfaceModel::KindRole).value<AppSurfaceModel::Kind>(), AppSurfaceModel::Kind::Dialog);
    const QVariantMap options = surfaces.data(dialog, AppSurfaceModel::OptionsRole).toMap();
    const QVariantMap properties = options.value(QStringLiteral("properties")).toMap();
    EXPECT_EQ(properties.value(QStringLiteral("title")), QStringLiteral("Error"));
    EXPECT_EQ(properties.value(QStringLiteral("message")), failure);
    EXPECT_EQ(properties.value(QStringLiteral("closeLabel")), QStringLiteral("Close"));

    dialogs.closeTopmost();
    EXPECT_EQ(surfaces.rowCount(), 0);
}

TEST(POSDatabaseOpenFailureDialog, UpgradeNoticeComesUnderItsOwnTitle)
{
    AppLocalizations::instance().loadTranslations();
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    AppDialogService dialogs(nullptr);

    POSDatabaseOpenFailureDialog::show(dialogs, QStringLiteral("A copy was kept."), QStringLiteral("attention"));

    AppSurfaceModel &surfaces = *dialogs.surfaces();
    ASSERT_EQ(surfaces.rowCount(), 1);
    const QVariantMap options = surfaces.data(surfaces.index(0), AppSurfaceModel::OptionsRole).toMap();
    EXPECT_EQ(options.value(QStringLiteral("properties")).toMap().value(QStringLiteral("title")), QStringLiteral("Attention"));
    dialogs.closeTopmost();
}
