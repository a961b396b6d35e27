/*
 * Holds the signed-in user's session in memory as a copy of what AppStorage keeps. Logging in,
 * logging out and the coroutine updates write to the store first, pass the result to
 * requireStored() and then run load(), which reads the fields back and emits changed(). A refused
 * write therefore throws before the reload, and the members keep their previous values. The plain
 * void updates write a single preference and do not reload. Feature checks look only at the copy
 * in memory.
 */
#include "app_model.h"

#include "app_localizations.h"
#include "logger_with_tag.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

namespace {

// Turns a refused write into an exception, which keeps the calling coroutine from going on to its
// reload.
void requireStored(bool stored)
{
    if (!stored)
        throw AppStorageError("The preferences store did not take a change of the signed-in user");
}

// The features as JSON for the log, one-time-code keys left out.
QString featuresForLog(const QList<FeatureOutputModel> &features)
{
    QByteArrayList entries;
    for (const FeatureOutputModel &feature : features)
        entries << feature.toJson(false);
    // No features give "[]".
    return QString::fromUtf8('[' + entries.join(',') + ']');
}

} // namespace

AppModel::AppModel(std::shared_ptr<CredentialStore> credentials, QObject *parent)
    : QObject(parent), m_storage(std::move(credentials))
{
}

QCoro::Task<> AppModel::load()
{
    // Numbers this load so that it can tell after its waits whether a newer one has begun. If load
    // 1 is still waiting when load 2 starts, the counter stands at 2 and load 1 leaves without
    // touching the members.
    const quint64 load = ++m_loadsAsked;
    // Turns null if the model is destroyed while the coroutine is suspended; no member may be read
    // before it is checked.
    const QPointer<AppModel> self(this);
    // Both secrets are read at once from the credential store.
    auto token = m_storage.token();
    auto features = m_storage.features();
    std::optional<QString> storedToken = co_await std::move(token);
    QList<FeatureOutputModel> storedFeatures = co_await std::move(features);
    // A slow store may answer an earlier read after a later one, which saw the newer session.
    if (!self || load != m_loadsAsked)
        co_return;
    // Nothing is awaited from here on, so the members change together and receivers of changed()
    // see one whole session. A value missing in the store becomes an empty text.
    m_token = std::move(storedToken).value_or(QString());
    m_features = std::move(storedFeatures);
    m_userId = m_storage.userId().value_or(QString());
    m_fullName = m_storage.fullName().value_or(QString());
    m_email = m_storage.email().value_or(QString());
    m_companyName = m_storage.companyName().value_or(QString());
    m_profileImageUrl = m_storage.profileImageUrl().value_or(QString());
    m_quickAccessFeatures = m_storage.quickAccessFeatures();
    m_companyLogoUrl = m_storage.companyLogoUrl().value_or(QString());
    m_organizationCode = m_storage.organizationCode().value_or(QString());
    m_willDeleteAt = m_storage.willDeleteAt().value_or(QString());
    m_enableUserDeletionRequest = m_storage.enableUserDeletionRequest();
    m_browserExecPath = m_storage.browserExecPath().value_or(QString());
    m_lastOAuthProvider = oauthProviderFromText(m_storage.lastOAuthProvider().value_or(QString()));
    emit changed();
}

QCoro::Task<> AppModel::logIn(LoginDetails details)
{
    auto tokenStored = m_storage.setToken(details.token);
    // The chain stops at the first write refused, leaving those after it untried. The result is
    // only kept here and judged once the token write has ended.
    const bool othersStored = m_storage.setUserId(details.userId) && m_storage.setUserName(details.userName)
                              && m_storage.setFullName(details.fullName) && m_storage.setEmail(details.email)
                              && m_storage.setCompanyName(details.companyName)
                              && m_storage.setCompanyLogoUrl(details.companyLogoUrl)
                              && m_storage.setMasterImageUrl(details.masterImageUrl)
                              && m_storage.setProfileImageUrl(details.profileImageUrl)
                              && m_storage.setShouldUpdateMasterImage()
                              && m_storage.setOrganizationCode(details.organizationCode);
    // The model may be gone after the wait, so load() is called only if it still exists.
    const QPointer<AppModel> self(this);
    requireStored(co_await std::move(tokenStored));
    requireStored(othersStored);
    if (self)
        co_await load();
}

QCoro::Task<> AppModel::logOut()
{
    auto tokenRemoved = m_storage.removeToken();
    auto featuresRemoved = m_storage.removeFeatures();
    // With no handler set, an empty task stands in; it must not be awaited, which the `cancelling`
    // flag below ensures.
    auto notificationsCancelled = m_cancelAllNotifications ? m_cancelAllNotifications() : QCoro::Task<>();
    // Every removal runs, even after one has failed.
    const std::array othersRemoved = {
        m_storage.removeUserId(),           m_storage.removeUserName(),
        m_storage.removeFullName(),         m_storage.removeEmail(),
        m_storage.removeCompanyName(),      m_storage.removeAttendanceMode(),
        m_storage.removeProfileImageUrl(),  m_storage.removeCompanyLogoUrl(),
        m_storage.removeMasterImageUrl(),   m_storage.removeShouldUpdateMasterImage(),
        m_storage.removeOrganizationCode(), m_storage.removeWillDeleteAt(),
        m_storage.removeEnableUserDeletionRequest(), m_storage.removeFirstDayOfTheWeek(),
    };
    const QPointer<AppModel> self(this);
    // Copied to a local before the first wait, because the member cannot be read once the model
    // may have been destroyed.
    const bool cancelling = bool(m_cancelAllNotifications);
    const bool tokenGone = co_await std::move(tokenRemoved);
    const bool featuresGone = co_await std::move(featuresRemoved);
    if (cancelling)
        co_await std::move(notificationsCancelled);
    // Judged only after every removal and the cancelling have ended, so one failure does not cut
    // the others short.
    requireStored(tokenGone && featuresGone && std::ranges::all_of(othersRemoved, std::identity()));
    if (self)
        co_await load();
}

// Saves the language that setInitialLocale() looks for at the next start. Switch the language
// first: the code is taken from the current one.
void AppModel::updateLocale()
{
    m_storage.setSelectedLanguageCode(AppLocalizations::currentLanguageCode());
}

QCoro::Task<> AppModel::updateFeatures(QList<FeatureOutputModel> features)
{
    qInfo().noquote() << QStringLiteral("Features:") << featuresForLog(features);
    requireStored(co_await m_storage.setFeatures(features));
    co_await load();
}

void AppModel::updateQuickAccessFeatures(const QList<FeatureOutputModel> &features)
{
    QStringList codes;
    // A feature without an id adds an empty code, so the list keeps its length and order.
    for (const FeatureOutputModel &feature : features)
        codes << feature.id.value_or(QString());
    m_quickAccessFeatures = codes;
    m_storage.setQuickAccessFeatures(codes);
    emit changed();
}

QCoro::Task<> AppModel::updateWillDeleteAt(QString date)
{
    // This store call answers at once, so nothing is suspended between the write and the start of
    // the reload.
    requireStored(m_storage.setWillDeleteAt(date));
    co_await load();
}

QCoro::Task<> AppModel::removeWillDeleteAt()
{
    requireStored(m_storage.removeWillDeleteAt());
    co_await load();
}

QCoro::Task<> AppModel::updateEnableUserDeletionRequest(bool enabled)
{
    requireStored(m_storage.setEnableUserDeletionRequest(enabled));
    co_await load();
}

// Neither this nor updateBrowserExecPath() emits changed(): the new value is seen when the member
// is next read.
void AppModel::updateLastOAuthProvider(OAuthProvider provider)
{
    m_storage.setLastOAuthProvider(provider);
    m_lastOAuthProvider = provider;
}

void AppModel::updateBrowserExecPath(const QString &path)
{
    m_storage.setBrowserExecPath(path);
    m_browserExecPath = path;
}

// A feature without an id matches no code, not even an empty one.
bool AppModel::hasFeature(const QString &code) const
{
    return std::ranges::any_of(m_features, [&code](const FeatureOutputModel &feature) { return feature.id == code; });
}

// True means the feature may be opened. A code the user does not have gives false, a feature that
// needs no one-time code gives true, and otherwise the prompt's answer decides.
QCoro::Task<bool> AppModel::checkTOTPFeature(QString code)
{
    const auto feature = std::ranges::find_if(m_features, [&code](const FeatureOutputModel &f) { return f.id == code; });
    if (feature == m_features.end())
        co_return false;
    // Missing details count as no code needed: both an absent `totp` and an absent `needsAuth` let
    // the feature open.
    if (!feature->totp || !feature->totp->needsAuth.value_or(false))
        co_return true;
    if (!m_oneTimeCodePrompt) {
        makeLogger(QStringLiteral("AppModel")).error(QStringLiteral("No one-time-code prompt: protected feature %1 refused").arg(code));
        co_return false;
    }
    // A copy: the prompt may outlive a reload of the features.
    const FeatureOutputModel protectedFeature = *feature;
    co_return co_await m_oneTimeCodePrompt(protectedFeature);
}
