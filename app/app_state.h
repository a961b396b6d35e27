#pragma once

#include "app_model.h"
#include "logger_with_tag.h"
#include "pos_v3/managers/pos_session_manager.h"

#include <QCoroTask>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QQmlEngine;
class QJSEngine;

class CredentialStore;

// The root view's state: the signed-in user's model for the whole run, its one start-up load,
// the first screen that follows from it, and the sign-out that every "/logout" ends in.
class AppState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppModel *appModel READ appModel CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY homePageChanged)
    Q_PROPERTY(QString homeScreen READ homeScreen NOTIFY homePageChanged)
    Q_PROPERTY(QUrl homeScreenSource READ homeScreenSource NOTIFY homePageChanged)

public:
    using SubscriptionRemover = std::function<QCoro::Task<>(QString token)>;

    // The entry makes the one root state before the views load; they reach it as a QML singleton.
    AppState(std::shared_ptr<CredentialStore> credentials, SubscriptionRemover removeSubscription,
             QObject *parent = nullptr);
    static AppState *create(QQmlEngine *engine, QJSEngine *scriptEngine);
    // The root state of this run; none before the entry has made it.
    [[nodiscard]] static AppState *current();

    // Starts the load of the stored user, once; the first screen is known when it completes.
    void start();

    [[nodiscard]] AppModel *appModel() const { return m_model; }
    // True until the start-up load has answered.
    [[nodiscard]] bool isLoading() const { return !m_loaded; }
    // "HomeScreen" with a stored non-empty token, else "LoginScreen"; empty while loading.
    [[nodiscard]] QString homeScreen() const;
    [[nodiscard]] QUrl homeScreenSource() const;

    // Removes the push subscription, then signs out locally and reloads, also when the removal failed.
    Q_INVOKABLE void signOut();
    QCoro::Task<> completeSignOut();

    // The session manager of the signed-in user, kept while the same organisation and user stay
    // signed in and replaced when another signs in, with the sending of the store's queued sales
    // running; throws std::logic_error when nobody is signed in.
    POSSessionManager *ensurePosSessionManager();
    // The same for views: none, with the reason logged, when nobody is signed in.
    Q_INVOKABLE POSSessionManager *posSessionManager();

signals:
    void homePageChanged();

private:
    QCoro::Task<> load();
    [[nodiscard]] bool showsHome() const;
    // The signed-in user's till sends its queued sales, shift or no shift.
    void startPosSync();

    AppModel *m_model;
    POSSessionManager *m_sessionManager = nullptr;
    SubscriptionRemover m_removeSubscription;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("AppState"));
    bool m_started = false;
    bool m_loaded = false;
    bool m_userLoaded = false;
};
