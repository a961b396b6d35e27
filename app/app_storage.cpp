/*
 * Ties each setting to a key and moves its value between two stores: the credential store, reached
 * through awaited tasks, and QSettings, read and written at once. Plain text getters go through
 * text(), and changes to the preferences through set() and remove(), which sync before they
 * answer. The features travel as JSON text through encodeFeatures and decodeFeatures. The token
 * has a second piece of state, a hash in the preferences that marks it as signed out:
 * removeToken() writes or clears that mark and token() compares against it on each read.
 */
#include "app_storage.h"

#include "json_fields.h"
#include "logger_with_tag.h"
#include "preferences_store.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace {
// The keys are the names the values lie under in the stores, mixed spelling included: changing one
// leaves the old entry behind, unread, and its getter answers as if nothing had been stored.
const QString kSelectedLanguageCode = QStringLiteral("SelectedLanguageCode");
const QString kUserToken = QStringLiteral("UserToken");
// A token that the credential store would not remove at sign-out, by its hash (never the token).
const QString kRefusedUserToken = QStringLiteral("RefusedUserTokenHash");
const QString kUserId = QStringLiteral("userId");
const QString kUserName = QStringLiteral("userName");
const QString kUserFullName = QStringLiteral("UserFullName");
const QString kEmail = QStringLiteral("Email");
const QString kCompanyName = QStringLiteral("CompanyName");
const QString kMode = QStringLiteral("Mode");
const QString kProfileImgUrl = QStringLiteral("ProfileImgUrl");
const QString kFeatures = QStringLiteral("Features");
const QString kQuickAccessFeatures = QStringLiteral("QuickAccessFeatures");
const QString kCompanyLogo = QStringLiteral("CompanyLogo");
const QString kMasterImageUrl = QStringLiteral("MasterImageUrl");
const QString kShouldUpdateMasterImage = QStringLiteral("ShouldUpdateMasterImage");
const QString kOrganizationCode = QStringLiteral("OrganizationCode");
const QString kLastOAuthProvider = QStringLiteral("LastOAuthProvider");
const QString kWillDeleteAt = QStringLiteral("WillDeleteAt");
const QString kEnableUserDeletionRequest = QStringLiteral("EnableUserDeletionRequest");
const QString kFirstDayOfTheWeek = QStringLiteral("FirstDayOfTheWeek");
const QString kBrowserExecPath = QStringLiteral("BrowserExecPath");

// The same token gives the same 64 hexadecimal digits (32 bytes of SHA-256), so a mark written at
// one sign-out still matches that token in a later run.
QString tokenHash(const QString &token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The features entry is a JSON array of texts, each the JSON text of one feature.
QList<FeatureOutputModel> decodeFeatures(const QString &stored)
{
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8());
    if (!document.isArray())
        return {};
    QList<FeatureOutputModel> features;
    for (const QJsonValue &entry : document.array()) {
        // An entry that is no string reads as an empty text, which parses to no object. One bad
        // entry drops the whole list: with three entries and a broken second, the answer is no
        // features, not two.
        const QJsonDocument feature = QJsonDocument::fromJson(entry.toString().toUtf8());
        if (!entry.isString() || !feature.isObject())
            return {};
        try {
            features << FeatureOutputModel::fromJson(feature.object());
        } catch (const TypeException &) {
            // JSON that parses but holds a value of the wrong type ends the same way, so
            // features() answers an empty list instead of passing the TypeException on.
            return {};
        }
    }
    return features;
}

QString encodeFeatures(const QList<FeatureOutputModel> &features)
{
    // Each feature goes in as a string, not as a nested object, because decodeFeatures turns away
    // entries that are no strings: {"a":1} is stored as ["{\"a\":1}"].
    QJsonArray entries;
    for (const FeatureOutputModel &feature : features)
        entries.append(QString::fromUtf8(feature.toJson()));
    return QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact));
}

} // namespace

AppStorage::AppStorage(std::shared_ptr<CredentialStore> credentials)
    : m_credentials(std::move(credentials)), m_settings(PreferencesStore::open())
{
}

std::optional<QString> AppStorage::text(const QString &key) const
{
    // An absent key gives an invalid QVariant, whose toString() would be an empty text: the check
    // keeps "nothing stored" apart from "stored as empty".
    const QVariant value = m_settings->value(key);
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

bool AppStorage::set(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, value);
    // setValue may only change the copy in memory; sync() writes it out now, so the status has to
    // be read after it to include a failed write.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

bool AppStorage::remove(const QString &key)
{
    m_settings->remove(key);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

std::optional<QString> AppStorage::selectedLanguageCode() const { return text(kSelectedLanguageCode); }
bool AppStorage::setSelectedLanguageCode(const QString &code) { return set(kSelectedLanguageCode, code); }

QCoro::Task<std::optional<QString>> AppStorage::token() const
{
    const std::optional<QString> stored = co_await m_credentials->read(kUserToken);
    // A session that was signed out stays signed out, also where its token could not be removed.
    if (stored && text(kRefusedUserToken) == tokenHash(*stored))
        co_return std::nullopt;
    // Reached with no stored token, with no mark, or with a mark left by another token: a mark for
    // token A does not block a later sign-in with token B.
    co_return stored;
}

// Not a coroutine itself: it hands on the credential store's own task. The refusal mark stays as
// it is, since it only counts for the token it was made from.
QCoro::Task<bool> AppStorage::setToken(QString token) { return m_credentials->write(kUserToken, std::move(token)); }

QCoro::Task<bool> AppStorage::removeToken()
{
    // Read before the removal, because the mark needs the token's text if the store refuses.
    const std::optional<QString> stored = co_await m_credentials->read(kUserToken);
    if (co_await m_credentials->remove(kUserToken)) {
        // With the token gone the mark has nothing left to refuse.
        remove(kRefusedUserToken);
        co_return true;
    }
    makeLogger(QStringLiteral("AppStorage"))
        .error(QStringLiteral("The credential store refused to remove the session token: it is marked as signed out instead"));
    // With nothing stored there is no session to end, so the answer is true, and the test also
    // guards the dereference. Otherwise the answer is whether the mark was written: false means
    // that the token was neither removed nor marked, and token() may still give it out.
    co_return !stored || set(kRefusedUserToken, tokenHash(*stored));
}

std::optional<QString> AppStorage::userId() const { return text(kUserId); }
bool AppStorage::setUserId(const QString &value) { return set(kUserId, value); }
bool AppStorage::removeUserId() { return remove(kUserId); }

std::optional<QString> AppStorage::userName() const { return text(kUserName); }
bool AppStorage::setUserName(const QString &value) { return set(kUserName, value); }
bool AppStorage::removeUserName() { return remove(kUserName); }

std::optional<QString> AppStorage::fullName() const { return text(kUserFullName); }
bool AppStorage::setFullName(const QString &value) { return set(kUserFullName, value); }
bool AppStorage::removeFullName() { return remove(kUserFullName); }

std::optional<QString> AppStorage::email() const { return text(kEmail); }
bool AppStorage::setEmail(const QString &value) { return set(kEmail, value); }
bool AppStorage::removeEmail() { return remove(kEmail); }

std::optional<QString> AppStorage::companyName() const { return text(kCompanyName); }
bool AppStorage::setCompanyName(const QString &value) { return set(kCompanyName, value); }
bool AppStorage::removeCompanyName() { return remove(kCompanyName); }

// Read and removed here, but this class has no setter for it.
std::optional<QString> AppStorage::attendanceMode() const { return text(kMode); }
bool AppStorage::removeAttendanceMode() { return remove(kMode); }

std::optional<QString> AppStorage::profileImageUrl() const { return text(kProfileImgUrl); }
bool AppStorage::setProfileImageUrl(const QString &value) { return set(kProfileImgUrl, value); }
bool AppStorage::removeProfileImageUrl() { return remove(kProfileImgUrl); }

QCoro::Task<QList<FeatureOutputModel>> AppStorage::features() const
{
    const std::optional<QString> stored = co_await m_credentials->read(kFeatures);
    co_return stored ? decodeFeatures(*stored) : QList<FeatureOutputModel>{};
}

QCoro::Task<bool> AppStorage::setFeatures(QList<FeatureOutputModel> features)
{
    return m_credentials->write(kFeatures, encodeFeatures(features));
}

QCoro::Task<bool> AppStorage::removeFeatures() { return m_credentials->remove(kFeatures); }

QStringList AppStorage::quickAccessFeatures() const { return m_settings->value(kQuickAccessFeatures).toStringList(); }
bool AppStorage::setQuickAccessFeatures(const QStringList &codes) { return set(kQuickAccessFeatures, codes); }

std::optional<QString> AppStorage::companyLogoUrl() const { return text(kCompanyLogo); }
bool AppStorage::setCompanyLogoUrl(const QString &value) { return set(kCompanyLogo, value); }
bool AppStorage::removeCompanyLogoUrl() { return remove(kCompanyLogo); }

std::optional<QString> AppStorage::masterImageUrl() const { return text(kMasterImageUrl); }
bool AppStorage::setMasterImageUrl(const QString &value) { return set(kMasterImageUrl, value); }
bool AppStorage::removeMasterImageUrl() { return remove(kMasterImageUrl); }

// A missing key counts as true, so the remover switches the update on again after the setter has
// stored false.
bool AppStorage::shouldUpdateMasterImage() const { return m_settings->value(kShouldUpdateMasterImage, true).toBool(); }
bool AppStorage::setShouldUpdateMasterImage() { return set(kShouldUpdateMasterImage, false); }
bool AppStorage::removeShouldUpdateMasterImage() { return remove(kShouldUpdateMasterImage); }

std::optional<QString> AppStorage::organizationCode() const { return text(kOrganizationCode); }
bool AppStorage::setOrganizationCode(const QString &value) { return set(kOrganizationCode, value); }
bool AppStorage::removeOrganizationCode() { return remove(kOrganizationCode); }

std::optional<QString> AppStorage::lastOAuthProvider() const { return text(kLastOAuthProvider); }
bool AppStorage::setLastOAuthProvider(OAuthProvider provider) { return set(kLastOAuthProvider, oauthProviderText(provider)); }

std::optional<QString> AppStorage::willDeleteAt() const { return text(kWillDeleteAt); }
bool AppStorage::setWillDeleteAt(const QString &value) { return set(kWillDeleteAt, value); }
bool AppStorage::removeWillDeleteAt() { return remove(kWillDeleteAt); }

// Three answers: true, false, or none while nothing is stored. A plain toBool() would turn the
// missing entry into false.
std::optional<bool> AppStorage::enableUserDeletionRequest() const
{
    const QVariant value = m_settings->value(kEnableUserDeletionRequest);
    return value.isValid() ? std::optional<bool>(value.toBool()) : std::nullopt;
}
bool AppStorage::setEnableUserDeletionRequest(bool enabled) { return set(kEnableUserDeletionRequest, enabled); }
bool AppStorage::removeEnableUserDeletionRequest() { return remove(kEnableUserDeletionRequest); }

bool AppStorage::removeFirstDayOfTheWeek() { return remove(kFirstDayOfTheWeek); }

std::optional<QString> AppStorage::browserExecPath() const { return text(kBrowserExecPath); }
bool AppStorage::setBrowserExecPath(const QString &path) { return set(kBrowserExecPath, path); }
