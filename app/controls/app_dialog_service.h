#pragma once

#include "controls/app_surface_model.h"
#include "controls/app_toast_model.h"

#include <QCoroTask>
#include <QColor>
#include <QObject>
#include <QPromise>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QJSEngine;

// Opens the app's toasts, dialogs, pop-ups and bottom sheets. Controllers await a surface's
// result here; AppSurfaceHost, placed once in the root view, draws what is open.
class AppDialogService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppToastModel *toasts READ toasts CONSTANT)
    Q_PROPERTY(AppSurfaceModel *surfaces READ surfaces CONSTANT)

public:
    // The root view makes the one service; views reach it as the QML singleton through create().
    // No default constructor, so the QML engine uses create() instead of making a second service.
    explicit AppDialogService(QObject *parent);
    ~AppDialogService() override;
    static AppDialogService *create(QQmlEngine *engine, QJSEngine *scriptEngine);
    [[nodiscard]] static AppDialogService *current();

    [[nodiscard]] AppToastModel *toasts() const { return m_toasts; }
    [[nodiscard]] AppSurfaceModel *surfaces() const { return m_surfaces; }

    Q_INVOKABLE void showToast(const QString &text);
    void showTopToast(AppToastModel::Kind kind, const QString &text, std::optional<qreal> topOffset = {});
    Q_INVOKABLE void showTopToast(AppToastModel::Kind kind, const QString &text, qreal topOffset);

    // Completes when the dialog is closed; the details are logged and shown with secrets masked.
    QCoro::Task<> showErrorDialog(const QString &title, const std::optional<QString> &details = {});
    // An error dialog with its title alone that stays when the page it was opened over goes.
    QCoro::Task<> showLastingNotice(const QString &title);
    // The error policy's pop-up: only its close button closes it.
    void showNoInternetPopup();
    // The kit's own entry: closes any open dialog first; a tap outside closes it.
    Q_INVOKABLE void showNoInternetConnectionPopup();

    // A modal dialog around the view at `source` (usually an AppPopup); answers its closing value.
    // `opened` learns its id at once, for a dialog that closes itself by `close` whatever opened above it.
    QCoro::Task<QVariant> showDialog(const QUrl &source, const QVariantMap &properties = {}, bool dismissible = true,
                                     std::function<void(int surfaceId)> opened = {});
    // A titled dialog of a fixed size; its × closes it with no value.
    QCoro::Task<QVariant> showLandscapeDialog(const QUrl &source, const QVariantMap &properties, const QString &title,
                                              qreal width, qreal height);
    // The frame of point-of-sale dialogs; without sizes half the window wide, 3/4 of it high.
    QCoro::Task<QVariant> showLandscapePopup(const QUrl &source, const QVariantMap &properties = {},
                                             std::optional<qreal> width = {}, std::optional<qreal> height = {});
    QCoro::Task<QVariant> showBottomSheet(const QUrl &source, const QVariantMap &properties,
                                          const std::optional<QString> &title, const QColor &background = Qt::white,
                                          bool enableDrag = true);
    QCoro::Task<QVariant> showBottomSheetWithoutTitle(const QUrl &source, const QVariantMap &properties = {});

    // The yes-or-no question of the current service; false without one, or when cancelled.
    static QCoro::Task<bool> confirm(QString title, QString confirmText, QString cancelText);
    // As confirm, for a question that may become moot: once `scope` is destroyed it closes unanswered (false).
    static QCoro::Task<bool> confirmWhile(QString title, QString confirmText, QString cancelText, const QObject *scope);

    // Closes the topmost surface with the given value (none when not given).
    Q_INVOKABLE void closeTopmost(const QVariant &result = {});
    // Closes the surface of that id with the value; one already closed is left alone.
    void close(int surfaceId, const QVariant &result = {});
    // Puts a text on the clipboard and confirms it with a toast.
    Q_INVOKABLE void copyToClipboard(const QString &text);

private:
    struct Pending
    {
        std::shared_ptr<QPromise<void>> closed;
        std::optional<QVariant> result;
        // Withdraws the surface when the page it was opened over goes.
        QMetaObject::Connection pageGone;
    };

    // With a scope, the surface closes unanswered once the scope is destroyed. Unless it outlives its
    // page, it is withdrawn when the page it was opened over goes.
    QCoro::Task<QVariant> open(AppSurfaceModel::Kind kind, QVariantMap options, const QObject *scope = nullptr,
                               std::function<void(int surfaceId)> opened = {}, bool outlivesPage = false);

    AppToastModel *m_toasts = new AppToastModel(this);
    AppSurfaceModel *m_surfaces = new AppSurfaceModel(this);
    // Results of awaited surfaces, kept until their waiter takes them: a waiter resumes later
    // than the signal that woke it and must not miss a close that came in between.
    QHash<int, Pending> m_pending;
};
