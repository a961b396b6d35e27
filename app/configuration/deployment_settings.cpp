/*
 * Turns the settings file into one ApiEnvironment, or into a text naming the first check that
 * failed. read() checks in a fixed order: the file, the environment's name, its base address, its
 * access key. The table row found by name supplies the entry names for the last two lookups, so
 * the order matters. Failures come back in the variant, not as exceptions.
 */
#include "deployment_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QSettings>
#include <QUrl>

#include <algorithm>
#include <array>
#include <optional>

namespace DeploymentSettings {

namespace {

struct KnownEnvironment
{
    const char *name;
    ApiEnvironment::Kind kind;
    const char *addressKey;
    const char *funcKeyKey;
};

// The last two columns are entry names in the file, not values. With current=acceptance, read()
// looks up environments/test and functionsKeys/nonProduction, yet answers Kind::Acceptance.
constexpr std::array kEnvironments = {
    KnownEnvironment{"local", ApiEnvironment::Kind::Local, "local", "nonProduction"},
    KnownEnvironment{"development", ApiEnvironment::Kind::Development, "development", "nonProduction"},
    KnownEnvironment{"test", ApiEnvironment::Kind::Test, "test", "nonProduction"},
    KnownEnvironment{"acceptance", ApiEnvironment::Kind::Acceptance, "test", "nonProduction"},
    KnownEnvironment{"production", ApiEnvironment::Kind::Production, "production", "production"},
};

bool isLoopback(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Keys and tokens travel in the headers: only loopback may be reached without TLS.
std::optional<QString> addressProblem(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return QStringLiteral("\"%1\" is not a base address").arg(url.toString());
    const bool secure = url.scheme() == QLatin1String("https");
    const bool localPlain = url.scheme() == QLatin1String("http") && isLoopback(url.host());
    if (!secure && !localPlain)
        return QStringLiteral("\"%1\" must use https (plain http only on loopback)").arg(url.toString());
    return std::nullopt;
}

} // namespace

QString defaultFileName()
{
    // A variable that is set but empty counts as unset.
    const QString named = qEnvironmentVariable("VENDORA_DEPLOYMENT_SETTINGS");
    if (!named.isEmpty())
        return named;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vendora-deployment.ini"));
}

std::variant<ApiEnvironment, QString> read(const QString &fileName)
{
    const auto failure = [&fileName](const QString &reason) {
        return std::variant<ApiEnvironment, QString>(QStringLiteral("Deployment settings %1: %2").arg(fileName, reason));
    };
    // QSettings takes a file that does not exist for an empty one, without an error: unchecked, it
    // would be reported as a missing address.
    if (!QFileInfo(fileName).isFile())
        return failure(QStringLiteral("file not found"));
    const QSettings settings(fileName, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return failure(QStringLiteral("not a readable settings file"));

    // Only an unset entry falls back to production. The name must match exactly, so "Production"
    // is an unknown environment.
    const QString current = settings.value(QStringLiteral("environments/current"), QStringLiteral("production")).toString();
    const auto known = std::find_if(kEnvironments.begin(), kEnvironments.end(),
                                    [&current](const KnownEnvironment &environment) { return current == QLatin1String(environment.name); });
    if (known == kEnvironments.end())
        return failure(QStringLiteral("unknown environment \"%1\"").arg(current));

    const QString addressKey = QStringLiteral("environments/") + QLatin1String(known->addressKey);
    const QString address = settings.value(addressKey).toString().trimmed();
    if (address.isEmpty())
        return failure(QStringLiteral("\"%1\" is missing").arg(addressKey));
    // Strict parsing makes a malformed address invalid instead of repairing it, and addressProblem
    // then refuses it.
    const QUrl url(address, QUrl::StrictMode);
    if (const auto problem = addressProblem(url))
        return failure(*problem);
    // Paths begin with "/" and are appended as they are.
    QString apiUrl = url.toString();
    while (apiUrl.endsWith(QLatin1Char('/')))
        apiUrl.chop(1);

    const QString funcKeyKey = QStringLiteral("functionsKeys/") + QLatin1String(known->funcKeyKey);
    const QString funcKey = settings.value(funcKeyKey).toString().trimmed();
    if (funcKey.isEmpty())
        return failure(QStringLiteral("\"%1\" is missing").arg(funcKeyKey));

    return ApiEnvironment{known->kind, apiUrl, funcKey};
}

} // namespace DeploymentSettings
