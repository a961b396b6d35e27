#pragma once

#include "credential_store.h"
#include "identity/feature_output_model.h"
#include "identity/oauth_provider.h"

#include <QCoroTask>
#include <QList>
#include <QSettings>
#include <QStringList>

#include <memory>
#include <optional>

// The persisted settings of the signed-in user and a few user choices: one getter, setter and remover
// per key. The token and the features (they carry one-time-code keys) live in the credential store,
// everything else in the preferences store. Every instance addresses the same stores, so instances
// see each other's writes. Setters and removers answer whether the store took the change.
class AppStorage
{
public:
    explicit AppStorage(std::shared_ptr<CredentialStore> credentials);

    [[nodiscard]] std::optional<QString> selectedLanguageCode() const;
    bool setSelectedLanguageCode(const QString &code);

    [[nodiscard]] QCoro::Task<std::optional<QString>> token() const;
    [[nodiscard]] QCoro::Task<bool> setToken(QString token);
    [[nodiscard]] QCoro::Task<bool> removeToken();

    [[nodiscard]] std::optional<QString> userId() const;
    bool setUserId(const QString &value);
    bool removeUserId();

    [[nodiscard]] std::optional<QString> userName() const;
    bool setUserName(const QString &value);
    bool removeUserName();

    [[nodiscard]] std::optional<QString> fullName() const;
    bool setFullName(const QString &value);
    bool removeFullName();

    [[nodiscard]] std::optional<QString> email() const;
    bool setEmail(const QString &value);
    bool removeEmail();

    [[nodiscard]] std::optional<QString> companyName() const;
    bool setCompanyName(const QString &value);
    bool removeCompanyName();

    [[nodiscard]] std::optional<QString> attendanceMode() const;
    bool removeAttendanceMode();

    [[nodiscard]] std::optional<QString> profileImageUrl() const;
    bool setProfileImageUrl(const QString &value);
    bool removeProfileImageUrl();

    // Empty when nothing is stored or any stored entry does not decode.
    [[nodiscard]] QCoro::Task<QList<FeatureOutputModel>> features() const;
    [[nodiscard]] QCoro::Task<bool> setFeatures(QList<FeatureOutputModel> features);
    [[nodiscard]] QCoro::Task<bool> removeFeatures();

    [[nodiscard]] QStringList quickAccessFeatures() const;
    bool setQuickAccessFeatures(const QStringList &codes);

    [[nodiscard]] std::optional<QString> companyLogoUrl() const;
    bool setCompanyLogoUrl(const QString &value);
    bool removeCompanyLogoUrl();

    [[nodiscard]] std::optional<QString> masterImageUrl() const;
    bool setMasterImageUrl(const QString &value);
    bool removeMasterImageUrl();

    // True until the first sign-in; the setter always stores false.
    [[nodiscard]] bool shouldUpdateMasterImage() const;
    bool setShouldUpdateMasterImage();
    bool removeShouldUpdateMasterImage();

    [[nodiscard]] std::optional<QString> organizationCode() const;
    bool setOrganizationCode(const QString &value);
    bool removeOrganizationCode();

    // The stored text form, "OAuthProvider." + the provider's name.
    [[nodiscard]] std::optional<QString> lastOAuthProvider() const;
    bool setLastOAuthProvider(OAuthProvider provider);

    [[nodiscard]] std::optional<QString> willDeleteAt() const;
    bool setWillDeleteAt(const QString &value);
    bool removeWillDeleteAt();

    [[nodiscard]] std::optional<bool> enableUserDeletionRequest() const;
    bool setEnableUserDeletionRequest(bool enabled);
    bool removeEnableUserDeletionRequest();

    bool removeFirstDayOfTheWeek();

    [[nodiscard]] std::optional<QString> browserExecPath() const;
    bool setBrowserExecPath(const QString &path);

private:
    [[nodiscard]] std::optional<QString> text(const QString &key) const;
    bool set(const QString &key, const QVariant &value);
    bool remove(const QString &key);

    std::shared_ptr<CredentialStore> m_credentials;
    std::unique_ptr<QSettings> m_settings;
};
