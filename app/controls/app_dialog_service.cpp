/*
 * Puts toasts and modal surfaces into two models and lets callers await a surface's closing value.
 * The awaited functions pack their arguments into an options map for open(), which opens the
 * surface, files a Pending entry under its id and suspends. When the model reports that id closed,
 * the constructor's handler stores the result and finishes the promise; open() then resumes, takes
 * the entry and returns the value. The no-internet pop-ups go straight to the model, with no entry
 * and no waiter.
 */
#include "controls/app_dialog_service.h"

#include "app_localizations.h"
#include "app_router.h"
#include "logger_with_tag.h"
#include "secret_masking.h"

#include <QClipboard>
#include <QCoroFuture>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

namespace {
// A guarded pointer, so current() returns null once the service is destroyed and its callers have
// to check.
QPointer<AppDialogService> s_current;

QVariantMap withContent(const QUrl &source, const QVariantMap &properties)
{
    return {{QStringLiteral("source"), source}, {QStringLiteral("properties"), properties}};
}
} // namespace

AppDialogService::AppDialogService(QObject *parent) : QObject(parent)
{
    s_current = this;
    connect(m_surfaces, &AppSurfaceModel::closed, this, [this](int surfaceId, const QVariant &result) {
        const auto pending = m_pending.find(surfaceId);
        // Surfaces opened straight on the model have no entry, and their closing needs no action
        // here.
        if (pending == m_pending.end())
            return;
        // The result must be stored before finish(), because the woken waiter reads it from the
        // entry. The page no longer has to withdraw this surface, so its connection is cut.
        pending->result = result;
        disconnect(pending->pageGone);
        pending->closed->finish();
    });
}

AppDialogService::~AppDialogService()
{
    // Waiters wake up, see the service gone and answer no value.
    for (const Pending &pending : std::as_const(m_pending))
        pending.closed->finish();
}

AppDialogService *AppDialogService::create(QQmlEngine *engine, QJSEngine *)
{
    // With no service yet, a new one is made with the engine as its parent, and its constructor
    // registers it as the current one.
    if (!s_current)
        return new AppDialogService(engine);
    // Without this the QML engine would take ownership of the singleton and delete an object that
    // belongs to C++.
    QJSEngine::setObjectOwnership(s_current, QJSEngine::CppOwnership);
    return s_current;
}

AppDialogService *AppDialogService::current()
{
    return s_current;
}

void AppDialogService::showToast(const QString &text)
{
    m_toasts->add(AppToastModel::Kind::Plain, text);
}

void AppDialogService::showTopToast(AppToastModel::Kind kind, const QString &text, std::optional<qreal> topOffset)
{
    m_toasts->add(kind, text, topOffset);
}

void AppDialogService::showTopToast(AppToastModel::Kind kind, const QString &text, qreal topOffset)
{
    m_toasts->add(kind, text, topOffset);
}

QCoro::Task<> AppDialogService::showErrorDialog(const QString &title, const std::optional<QString> &details)
{
    // A QCoro task starts running at once, so the reference parameters are read before the first
    // suspension and need not outlive the call.
    QVariantMap options{{QStringLiteral("title"), title}};
    if (details) {
        const QString shown = SecretMasking::mask(*details);
        makeLogger(QStringLiteral("AppDialogService")).error(shown);
        options.insert(QStringLiteral("details"), shown);
    }
    co_await open(AppSurfaceModel::Kind::ErrorDialog, options);
}

QCoro::Task<> AppDialogService::showLastingNotice(const QString &title)
{
    const QVariantMap options{{QStringLiteral("title"), title}};
    co_await open(AppSurfaceModel::Kind::ErrorDialog, options, nullptr, {}, true);
}

void AppDialogService::showNoInternetPopup()
{
    // Calls that fail together (the home's start-up calls, a reachability check) share one pop-up.
    if (m_surfaces->hasOpen(AppSurfaceModel::Kind::NoInternet))
        return;
    m_surfaces->open(AppSurfaceModel::Kind::NoInternet, {{QStringLiteral("dismissible"), false}});
}

void AppDialogService::showNoInternetConnectionPopup()
{
    m_surfaces->closeDialogs();
    m_surfaces->open(AppSurfaceModel::Kind::NoInternet,
                     {{QStringLiteral("dismissible"), true}, {QStringLiteral("accentCloseIcon"), true}});
}

QCoro::Task<QVariant> AppDialogService::showDialog(const QUrl &source, const QVariantMap &properties, bool dismissible,
                                                   std::function<void(int surfaceId)> opened)
{
    QVariantMap options = withContent(source, properties);
    options.insert(QStringLiteral("dismissible"), dismissible);
    // open() calls the callback before it first suspends, so the caller has the id by the time it
    // receives the task.
    auto opening = open(AppSurfaceModel::Kind::Dialog, std::move(options), nullptr, std::move(opened));
    co_return co_await std::move(opening);
}

QCoro::Task<QVariant> AppDialogService::showLandscapeDialog(const QUrl &source, const QVariantMap &properties,
                                                            const QString &title, qreal width, qreal height)
{
    QVariantMap options = withContent(source, properties);
    options.insert(QStringLiteral("title"), title);
    options.insert(QStringLiteral("width"), width);
    options.insert(QStringLiteral("height"), height);
    co_return co_await open(AppSurfaceModel::Kind::LandscapeDialog, options);
}

QCoro::Task<QVariant> AppDialogService::showLandscapePopup(const QUrl &source, const QVariantMap &properties,
                                                           std::optional<qreal> width, std::optional<qreal> height)
{
    QVariantMap options = withContent(source, properties);
    // An absent size leaves its key out of the map, so it stays distinct from a size of zero.
    if (width)
        options.insert(QStringLiteral("width"), *width);
    if (height)
        options.insert(QStringLiteral("height"), *height);
    co_return co_await open(AppSurfaceModel::Kind::LandscapePopup, options);
}

QCoro::Task<QVariant> AppDialogService::showBottomSheet(const QUrl &source, const QVariantMap &properties,
                                                        const std::optional<QString> &title, const QColor &background,
                                                        bool enableDrag)
{
    QVariantMap options = withContent(source, properties);
    if (title)
        options.insert(QStringLiteral("title"), *title);
    options.insert(QStringLiteral("background"), background);
    options.insert(QStringLiteral("enableDrag"), enableDrag);
    co_return co_await open(AppSurfaceModel::Kind::BottomSheet, options);
}

QCoro::Task<QVariant> AppDialogService::showBottomSheetWithoutTitle(const QUrl &source, const QVariantMap &properties)
{
    co_return co_await showBottomSheet(source, properties, std::nullopt);
}

void AppDialogService::closeTopmost(const QVariant &result)
{
    m_surfaces->closeTopmost(result);
}

void AppDialogService::close(int surfaceId, const QVariant &result)
{
    m_surfaces->close(surfaceId, result);
}

void AppDialogService::copyToClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    showToast(AppLocalizations::text(QStringLiteral("text_copied")));
}

QCoro::Task<QVariant> AppDialogService::open(AppSurfaceModel::Kind kind, QVariantMap options, const QObject *scope,
                                             std::function<void(int surfaceId)> opened, bool outlivesPage)
{
    // The service can be destroyed during the wait; this guard is checked before a member is
    // touched again.
    const QPointer<AppDialogService> self(this);
    const int id = m_surfaces->open(kind, options);
    // Shared between this coroutine and the Pending entry, so the promise outlives the map when
    // the destructor finishes it.
    const auto closed = std::make_shared<QPromise<void>>();
    closed->start();
    // A question of a screen that has gone (a sign-out, a route replaced), or of a scope that has gone,
    // is moot: it closes with no value, and its waiter resumes after the page's controllers are gone.
    QMetaObject::Connection pageGone;
    // The model is the connection's context, so the connection ends with the model and the
    // captured pointer is not used after that.
    if (QQuickItem *page = outlivesPage ? nullptr : AppRouter::instance().topPage())
        pageGone = connect(page, &QObject::destroyed, m_surfaces, [surfaces = m_surfaces, id] { surfaces->close(id); });
    // The entry must be in place before the callback runs, since the callback may close the
    // surface at once. Without an entry that close would be ignored and the wait would not end.
    m_pending.insert(id, {closed, std::nullopt, pageGone});
    if (opened)
        opened(id);
    QMetaObject::Connection withdrawal;
    if (scope)
        withdrawal = connect(scope, &QObject::destroyed, m_surfaces, [surfaces = m_surfaces, id] { surfaces->close(id); });
    co_await closed->future();
    // The scope may live on after an ordinary close, so its connection is cut here. With no scope
    // the connection is empty and this does nothing.
    QObject::disconnect(withdrawal);
    if (!self)
        co_return QVariant{};
    // Taking the entry removes it, so answered surfaces do not pile up in the map. A close without
    // a value comes out as an invalid QVariant.
    co_return m_pending.take(id).result.value_or(QVariant{});
}

QCoro::Task<bool> AppDialogService::confirm(QString title, QString confirmText, QString cancelText)
{
    auto asking = confirmWhile(std::move(title), std::move(confirmText), std::move(cancelText), nullptr);
    co_return co_await std::move(asking);
}

QCoro::Task<bool> AppDialogService::confirmWhile(QString title, QString confirmText, QString cancelText, const QObject *scope)
{
    AppDialogService *dialogs = current();
    if (!dialogs)
        co_return false;
    const QVariantMap properties{{QStringLiteral("title"), title},
                                 {QStringLiteral("confirmLabel"), confirmText},
                                 {QStringLiteral("cancelLabel"), cancelText}};
    QVariantMap options = withContent(QUrl(QStringLiteral("qrc:/Vendora/controls/ConfirmPopup.qml")), properties);
    options.insert(QStringLiteral("dismissible"), true);
    auto asking = dialogs->open(AppSurfaceModel::Kind::Dialog, std::move(options), scope);
    const QVariant answer = co_await std::move(asking);
    // An invalid QVariant converts to false, so a close without a value, as when the scope is
    // destroyed, counts as a no.
    co_return answer.toBool();
}
