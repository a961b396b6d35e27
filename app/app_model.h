#pragma once

#include "app_storage.h"
#include "identity/feature_output_model.h"
#include "identity/oauth_provider.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// A write or removal the stores did not take.
class AppStorageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The signed-in user for the whole app: who they are, their company, the features granted, the
// quick-access choice, the pending account deletion. `load` is the one way stored values reach it.
class AppModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root view owns the signed-in user's model")
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY changed)
    Q_PROPERTY(QString userId READ userId NOTIFY changed)
    Q_PROPERTY(QString fullName READ fullName NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(QString companyName READ companyName NOTIFY changed)
    Q_PROPERTY(QString profileImageUrl READ profileImageUrl NOTIFY changed)
    Q_PROPERTY(QString companyLogoUrl READ companyLogoUrl NOTIFY changed)
    Q_PROPERTY(QString organizationCode READ organizationCode NOTIFY changed)
    Q_PROPERTY(QString willDeleteAt READ willDeleteAt NOTIFY changed)
    Q_PROPERTY(QStringList quickAccessFeatures READ quickAccessFeatures NOTIFY changed)

public:
    // What a successful sign-in hands over.
    struct LoginDetails
    {
        QString companyLogoUrl;
        QString companyName;
        QString email;
        QString fullName;
        QString masterImageUrl;
        QString organizationCode;
        QString profileImageUrl;
        QString token;
        QString userId;
        QString userName;
    };

    // Asks the user for the current one-time code of a protected feature; true when a valid code was typed.
    using OneTimeCodePrompt = std::function<QCoro::Task<bool>(const FeatureOutputModel &)>;
    // Cancels the notifications shown by the push-notification handler.
    using NotificationCanceller = std::function<QCoro::Task<>()>;

    explicit AppModel(std::shared_ptr<CredentialStore> credentials, QObject *parent = nullptr);

    void setOneTimeCodePrompt(OneTimeCodePrompt prompt) { m_oneTimeCodePrompt = std::move(prompt); }
    void setNotificationCanceller(NotificationCanceller canceller) { m_cancelAllNotifications = std::move(canceller); }

    // Takes nothing when a load asked after it has overtaken it.
    QCoro::Task<> load();
    // Both throw AppStorageError, without loading, when the stores do not take every change.
    QCoro::Task<> logIn(LoginDetails details);
    QCoro::Task<> logOut();

    // Stores the current language of the translations as the chosen one.
    void updateLocale();
    QCoro::Task<> updateFeatures(QList<FeatureOutputModel> features);
    void updateQuickAccessFeatures(const QList<FeatureOutputModel> &features);
    QCoro::Task<> updateWillDeleteAt(QString date);
    QCoro::Task<> removeWillDeleteAt();
    QCoro::Task<> updateEnableUserDeletionRequest(bool enabled);
    void updateLastOAuthProvider(OAuthProvider provider);
    void updateBrowserExecPath(const QString &path);

    Q_INVOKABLE bool hasFeature(const QString &code) const;
    // False for a feature the user lacks; true for one that asks for no code; otherwise the prompt's answer.
    QCoro::Task<bool> checkTOTPFeature(QString code);

    [[nodiscard]] bool isLoggedIn() const { return !m_token.isEmpty(); }
    [[nodiscard]] const QString &token() const { return m_token; }
    [[nodiscard]] const QString &userId() const { return m_userId; }
    [[nodiscard]] const QString &fullName() const { return m_fullName; }
    [[nodiscard]] const QString &email() const { return m_email; }
    [[nodiscard]] const QString &companyName() const { return m_companyName; }
    [[nodiscard]] const QString &profileImageUrl() const { return m_profileImageUrl; }
    [[nodiscard]] const QList<FeatureOutputModel> &features() const { return m_features; }
    [[nodiscard]] const QStringList &quickAccessFeatures() const { return m_quickAccessFeatures; }
    [[nodiscard]] const QString &companyLogoUrl() const { return m_companyLogoUrl; }
    [[nodiscard]] const QString &organizationCode() const { return m_organizationCode; }
    [[nodiscard]] const QString &willDeleteAt() const { return m_willDeleteAt; }
    [[nodiscard]] std::optional<bool> enableUserDeletionRequest() const { return m_enableUserDeletionRequest; }
    [[nodiscard]] std::optional<OAuthProvider> lastOAuthProvider() const { return m_lastOAuthProvider; }
    [[nodiscard]] const QString &browserExecPath() const { return m_browserExecPath; }

signals:
    void changed();

private:
    AppStorage m_storage;
    quint64 m_loadsAsked = 0;
    OneTimeCodePrompt m_oneTimeCodePrompt;
    NotificationCanceller m_cancelAllNotifications;

    // An absent stored text reads as a null QString.
    QString m_token;
    QString m_userId;
    QString m_fullName;
    QString m_email;
    QString m_companyName;
    QString m_profileImageUrl;
    QList<FeatureOutputModel> m_features;
    QStringList m_quickAccessFeatures;
    QString m_companyLogoUrl;
    QString m_organizationCode;
    QString m_willDeleteAt;
    std::optional<bool> m_enableUserDeletionRequest;
    std::optional<OAuthProvider> m_lastOAuthProvider;
    QString m_browserExecPath;
};
