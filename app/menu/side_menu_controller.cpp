/*
 * Supplies the side menu with its texts and items and carries out the item the user picks. The
 * items are built anew on each call from the app model, the deletion controller and the
 * translations, and a change in any of these is passed on as the one changed signal. A picked item
 * comes back to activate() as its route: the two deletion routes open dialogs, logout starts
 * signOut(), and other routes are pushed. signOut() may ask about unsent offline sales before it
 * replaces the pages.
 */
#include "menu/side_menu_controller.h"

#include "app_localizations.h"
#include "app_model.h"
#include "configuration/policy_presenter.h"
#include "controls/app_dialog_service.h"
#include "controls/web_address.h"
#include "configuration/detached_task.h"
#include "date_time_helper.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "delete_account/app_delete_account_dialogs.h"
#include "string_extensions.h"
#include "totp/totp_list_controller.h"

#include <QPointer>

namespace {

// Used twice: as the route of the menu item, which activate() catches, and as the page signOut()
// opens at the end.
const QString kLogout = QStringLiteral("/logout");

// titleKey is a translation key and icon a path below the resource root. The route is also what
// activate() tells the items apart by.
QVariantMap item(const char *titleKey, const char *icon, const QString &route, const QString &hint = {})
{
    return {{QStringLiteral("title"), AppLocalizations::text(QString::fromLatin1(titleKey))},
            {QStringLiteral("icon"), QStringLiteral("qrc:/Vendora/") + QLatin1String(icon)},
            {QStringLiteral("route"), route},
            {QStringLiteral("hint"), hint}};
}

// The stored UTC date in local time, with the time of day; the text itself when it is of another form.
QString deletionDateHint(const QString &willDeleteAt)
{
    // A text that does not parse is shown unchanged inside the hint, so the stored value still
    // reaches the user.
    const auto date = DateTimeHelper::parseDeletionDateUtc(willDeleteAt);
    const QString shown = date ? DateTimeHelper::formatDate(date->toLocalTime(), QStringLiteral("EEE, d MMM yyyy '@' h:mm a")) : willDeleteAt;
    return StringExtensions::withValue(AppLocalizations::text(QStringLiteral("account_deletion_on_hint")), shown);
}

} // namespace

SideMenuController::SideMenuController(QObject *parent)
    : SideMenuController(ScreenServices::current(), std::make_shared<AppDeleteAccountDialogs>(AppDialogService::current()),
                         QDateTime::currentDateTimeUtc, &AppDialogService::confirm, parent)
{
}

// The services must hold an app model, because it is dereferenced here. The initialisers read
// m_services, as the parameter has been moved from by then.
SideMenuController::SideMenuController(ScreenServices services, std::shared_ptr<DeleteAccountDialogs> dialogs,
                                       DeleteAccountController::Clock now, Confirm confirm, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_appModel(*m_services.appModel),
      m_deleteAccount(new DeleteAccountController(m_services, m_logger, std::move(dialogs), std::move(now), this)),
      m_confirm(std::move(confirm))
{
    connect(&m_appModel, &AppModel::changed, this, &SideMenuController::changed);
    connect(m_deleteAccount, &DeleteAccountController::stateChanged, this, &SideMenuController::changed);
    // The titles and hints are translated while the items are built, so a new language makes the
    // ones already handed out stale.
    connect(&AppLocalizations::instance(), &AppLocalizations::languageChanged, this, &SideMenuController::changed);
}

QString SideMenuController::fullName() const
{
    return m_appModel.fullName();
}

QString SideMenuController::companyLine() const
{
    // The organization code stands in for a company without a name.
    return m_appModel.companyName().isEmpty() ? m_appModel.organizationCode() : m_appModel.companyName();
}

QUrl SideMenuController::companyLogoUrl() const
{
    return WebAddress::wellFormed(m_appModel.companyLogoUrl());
}

QString SideMenuController::profileImageUrl() const
{
    return m_appModel.profileImageUrl();
}

QVariantList SideMenuController::generatorItems() const
{
    // An empty list, not a disabled item, is the answer when no feature qualifies.
    if (TOTPListController::generatorFeatures(m_appModel.features()).isEmpty())
        return {};
    return {item("code_generator", "assets/generate_code_icon.svg", QStringLiteral("/totp"))};
}

QVariantList SideMenuController::mainItems() const
{
    QVariantList items{item("more_info", "assets/more_info.svg", QStringLiteral("/about/info")),
                       item("contact_us", "assets/contact_us.svg", QStringLiteral("/contactUs")),
                       item("language", "assets/lang.svg", QStringLiteral("/settings"))};
    // The deletion item, if there is one, goes in before logout, which stays last.
    if (const auto deletion = deletionItem())
        items << *deletion;
    items << item("logout", "assets/logout.svg", kLogout);
    return items;
}

// The stored values decide whether an item is listed at all; the deletion controller's state then
// decides which. With a stored date, the cancel item shows while a deletion is requested and the
// delete item once it is not, even if enableUserDeletionRequest() is false. With no date and that
// flag false or unset, there is no item.
std::optional<QVariantMap> SideMenuController::deletionItem() const
{
    const bool hasDate = !m_appModel.willDeleteAt().isEmpty();
    const QVariantMap deleteItem = item("delete_account", "assets/delete_account.svg", kDeleteAccount);
    const QVariantMap cancelItem = item("cancel_delete_account", "assets/cancel_delete_account.svg", kCancelDeleteAccount,
                                        deletionDateHint(m_appModel.willDeleteAt()));
    // What the menu lists from the stored values...
    std::optional<QVariantMap> listed;
    if (hasDate)
        listed = cancelItem;
    else if (m_appModel.enableUserDeletionRequest().value_or(false))
        listed = deleteItem;
    if (!listed)
        return std::nullopt;
    // ...as the deletion flow now shows it.
    if (!m_deleteAccount->isDeletionRequested())
        return deleteItem;
    // Without a date, listed can only be the delete item here, so a request that has no stored
    // date yet keeps showing it.
    return hasDate ? cancelItem : listed;
}

void SideMenuController::activate(const QString &route)
{
    if (route == kDeleteAccount) {
        m_deleteAccount->openDeleteAccountDialog();
    } else if (route == kCancelDeleteAccount) {
        m_deleteAccount->openCancelDeleteAccountDialog();
    } else if (route == kLogout) {
        startDetached(signOut(), m_logger);
    } else {
        m_services.pushRoute(route);
    }
}

QCoro::Task<> SideMenuController::signOut()
{
    const QPointer<SideMenuController> self(this);
    // The session manager and the confirm callback are both optional; if either is missing, the
    // sign-out goes ahead without a question.
    POSSessionManager *manager = m_services.posSessionManager ? m_services.posSessionManager() : nullptr;
    if (manager && m_confirm) {
        POSDatabaseController store = manager->databaseController();
        // Held in a local, the repository lives in the coroutine frame until the count that runs
        // on it has finished.
        const std::unique_ptr<POSTransactionRepository> sales = co_await store.getPOSTransactionRepository();
        QCoro::Task<std::optional<qint64>> counting = sales->getUnsyncedOfflineTransactionCount();
        // An absent count is taken as zero and so raises no question.
        const qint64 unsent = (co_await std::move(counting)).value_or(0);
        // The controller may have been destroyed during the waits, and m_confirm and m_services
        // are its members.
        if (!self)
            co_return;
        if (unsent > 0) {
            QCoro::Task<bool> answer = m_confirm(AppLocalizations::countText(QStringLiteral("unsent_sales_sign_out"), unsent),
                                                 AppLocalizations::text(QStringLiteral("logout")),
                                                 AppLocalizations::text(QStringLiteral("cancel")));
            // The answer is awaited before self is tested, so the test covers the time the dialog
            // was open. A refusal or a destroyed controller ends the sign-out here, with the pages
            // left as they are.
            if (!co_await std::move(answer) || !self)
                co_return;
        }
    }
    // The sign-out takes the place of every page.
    m_services.presenter->replaceAllRoutes(kLogout);
}
