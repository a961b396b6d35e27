/*
 * Offers jumps between the point-of-sale screens and carries them out. buttons() filters a fixed
 * table by the user's features and the connection, and buttonsChanged tells when to read it again.
 * A press runs jump(), which asks the current screen whether it may be left, works out the page
 * and its properties, clears the pages above the home page and opens the new one. The popping can
 * destroy this object, so whatever the last steps need is copied out first.
 */
#include "pos_v3/transactions/pos_features_buttons_controller.h"

#include "app_localizations.h"
#include "app_model.h"
#include "app_offline_controller.h"
#include "app_router.h"
#include "configuration/detached_task.h"
#include "pos_v3/models/pos_transaction_type.h"
#include "screen_services.h"


namespace {

struct JumpButton
{
    const char *label;
    const char *feature;
    bool onlineOnly;
    // Binding a reference needs no initialised string, so the table does not depend on the order
    // in which statics are set up.
    const QString &routeName;
};

// Table order is display order. Offline, a user with all four features sees only sales and
// return_item.
const JumpButton kButtons[] = {
    {"sales", "Vendora_Sales", false, POSFeaturesButtonsController::salesRoute},
    {"search_invoices", "Vendora_Return_Invoice", true, POSFeaturesButtonsController::searchInvoicesRoute},
    {"return_item", "Vendora_Returns", false, POSFeaturesButtonsController::returnsRoute},
    {"payment_entry", "Vendora_Payment_Entry", true, POSFeaturesButtonsController::paymentEntryRoute},
};

QString pagePath(const QString &routeName)
{
    // Both share one page; screenProperties tells them apart by transactionType.
    if (routeName == POSFeaturesButtonsController::salesRoute || routeName == POSFeaturesButtonsController::returnsRoute)
        return QStringLiteral("pos_v3/transactions/POSTransactionsScreen.qml");
    if (routeName == POSFeaturesButtonsController::searchInvoicesRoute)
        return QStringLiteral("pos_v3/invoices/POSInvoiceListScreen.qml");
    if (routeName == POSFeaturesButtonsController::paymentEntryRoute)
        return QStringLiteral("pos_v3/payment_entry/POSPaymentEntryScreen.qml");
    return {};
}

} // namespace

POSFeaturesButtonsController::Navigator POSFeaturesButtonsController::appNavigator()
{
    return {
        .popToPosHome = [] { AppRouter::instance().popTo(QStringLiteral("/pos")); },
        .instantNavigate =
            [](QUrl source, QVariantMap properties, QString routeName) {
                auto opening = AppRouter::instance().instantNavigate(std::move(source), std::move(properties), std::move(routeName));
                // The router is the context here, not the bar, because the bar may be gone before
                // the opening ends. The page's result is dropped.
                QCoro::connect(std::move(opening), &AppRouter::instance(), [](const QVariant &) {});
            },
    };
}

POSFeaturesButtonsController::POSFeaturesButtonsController(QObject *parent)
    : POSFeaturesButtonsController(ScreenServices::current().appModel, &AppOfflineController::instance(), appNavigator(), parent)
{
}

POSFeaturesButtonsController::POSFeaturesButtonsController(AppModel *appModel, QObject *onlineSource, Navigator navigator,
                                                           QObject *parent)
    : QObject(parent), m_appModel(appModel), m_onlineSource(onlineSource), m_navigator(std::move(navigator))
{
    // Connected by name, as the source may be any QObject with this signal; a wrong name shows up
    // only at run time.
    if (m_onlineSource)
        connect(m_onlineSource, SIGNAL(isOnlineChanged()), this, SIGNAL(buttonsChanged()));
    if (m_appModel)
        connect(m_appModel, &AppModel::changed, this, &POSFeaturesButtonsController::buttonsChanged);
    // The labels are translated inside buttons(), so a new language needs a new list.
    connect(&AppLocalizations::instance(), &AppLocalizations::languageChanged, this, &POSFeaturesButtonsController::buttonsChanged);
}

void POSFeaturesButtonsController::setScreen(AppBarBackAction *leaveCheck, POSSession *session, QString currentRouteName)
{
    m_leaveCheck = leaveCheck;
    m_session = session;
    m_currentRouteName = std::move(currentRouteName);
    emit settingsChanged();
}

QVariantList POSFeaturesButtonsController::buttons() const
{
    // No source counts as offline.
    const bool online = m_onlineSource && m_onlineSource->property("isOnline").toBool();
    QVariantList shown;
    for (const JumpButton &button : kButtons) {
        if (!m_appModel || !m_appModel->hasFeature(QString::fromLatin1(button.feature)) || (button.onlineOnly && !online))
            continue;
        shown << QVariantMap{{QStringLiteral("label"), AppLocalizations::text(QString::fromLatin1(button.label))},
                             {QStringLiteral("routeName"), button.routeName}};
    }
    return shown;
}

QUrl POSFeaturesButtonsController::screenSource(const QString &routeName)
{
    const QString path = pagePath(routeName);
    if (path.isEmpty())
        return AppRouter::underConstructionSource();
    return QUrl(QStringLiteral("qrc:/Vendora/") + path);
}

QVariantMap POSFeaturesButtonsController::screenProperties(const QString &routeName) const
{
    // For example, returnsRoute yields the session and the returns type, paymentEntryRoute the
    // session alone, and searchInvoicesRoute an empty map.
    QVariantMap properties;
    // The invoice search finds the session itself and has no such property.
    if (routeName != searchInvoicesRoute)
        properties.insert(QStringLiteral("session"), QVariant::fromValue(m_session.data()));
    if (routeName == salesRoute)
        properties.insert(QStringLiteral("transactionType"), POSTransactionType::sales);
    else if (routeName == returnsRoute)
        properties.insert(QStringLiteral("transactionType"), POSTransactionType::returns);
    return properties;
}

void POSFeaturesButtonsController::press(const QString &routeName)
{
    // The lambda captures nothing: a coroutine's parameters are copied into its frame, while
    // captures would die with the lambda when press() returns.
    auto jumping = [](QPointer<POSFeaturesButtonsController> self, QString route) -> QCoro::Task<> {
        auto task = self->jump(std::move(route));
        co_await std::move(task);
    };
    startDetached(jumping(this, routeName), makeLogger(QStringLiteral("POSFeaturesButtons")));
}

QCoro::Task<bool> POSFeaturesButtonsController::jump(QString routeName)
{
    if (routeName == m_currentRouteName)
        co_return false;
    const QPointer<POSFeaturesButtonsController> self(this);
    if (m_leaveCheck) {
        auto check = m_leaveCheck->mayLeave();
        if (!co_await std::move(check))
            co_return false;
    }
    // The leave check may wait for an answer, and the bar can be destroyed meanwhile, so no member
    // is read between that wait and this test.
    if (!self)
        co_return false;
    // Both are worked out while the bar still exists, since the properties read m_session.
    const QUrl source = screenSource(routeName);
    const QVariantMap properties = screenProperties(routeName);
    // The navigator is copied: popping destroys the page, and with it this bar.
    const Navigator navigator = m_navigator;
    // Back from the screen jumped to leads where the point-of-sale screens were opened from.
    navigator.popToPosHome();
    navigator.instantNavigate(source, properties, routeName);
    co_return true;
}
