/*
 * Checks how a deployment settings file becomes the environment the app runs against, and what is
 * reported when it can't. The tests write small ini texts to a temporary directory and read them
 * back: DeploymentSettings::read gives either an environment or a reason as text, and
 * ServiceConfiguration::loadDeploymentSettings gives a reason or nothing. ServiceConfiguration is
 * used through static calls, so what one test sets stays in force until the next call that
 * replaces it.
 */
#include "configuration/deployment_settings.h"
#include "configuration/service_configuration.h"
#include "configuration/unauthorized_handler.h"
#include "support/await.h"
#include "support/fake_policy_presenter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Holds entries without a section header, so it must directly follow the [environments] text a
// test writes. The test address ends in a slash that the expected apiUrl lacks, and acceptance has
// no entry of its own.
const char *const kAddresses = R"(local=http://127.0.0.1:7070
development=https://dev.service.test
test=https://test.service.test/
production=https://service.test
)";
// Opens a new section, so it goes last: an address placed after it would be read as part of
// functionsKeys.
const char *const kKeys = R"([functionsKeys]
nonProduction=shared-key
production=production-key
)";

// Each call overwrites the same file in the directory, so only the latest text can be read back.
// The QFile closes when the function returns, which writes out the buffered text before the caller
// opens the file.
QString writeSettings(const QTemporaryDir &dir, const QByteArray &text)
{
    const QString fileName = dir.filePath(QStringLiteral("vendora-deployment.ini"));
    QFile file(fileName);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
    return fileName;
}

} // namespace

TEST(DeploymentSettings, ChoosesTheCurrentEnvironmentsAddressAndKey)
{
    struct Case
    {
        const char *current; // nullptr: not set
        ApiEnvironment::Kind kind;
        const char *apiUrl;
        const char *funcKey;
    };
    // Without a current entry the choice is Production. Acceptance keeps its own kind but takes
    // the test address and, like every environment here except Production, the nonProduction key.
    const Case cases[] = {
        {nullptr, ApiEnvironment::Kind::Production, "https://service.test", "production-key"},
        {"production", ApiEnvironment::Kind::Production, "https://service.test", "production-key"},
        {"local", ApiEnvironment::Kind::Local, "http://127.0.0.1:7070", "shared-key"},
        {"development", ApiEnvironment::Kind::Development, "https://dev.service.test", "shared-key"},
        {"test", ApiEnvironment::Kind::Test, "https://test.service.test", "shared-key"},
        {"acceptance", ApiEnvironment::Kind::Acceptance, "https://test.service.test", "shared-key"},
    };
    const QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current ? c.current : "unset");
        QByteArray text = "[environments]\n";
        // For nullptr the whole line is left out, which tests a missing entry rather than an empty
        // one.
        if (c.current)
            text += QByteArray("current=") + c.current + "\n";
        const auto result = DeploymentSettings::read(writeSettings(dir, text + kAddresses + kKeys));

        // The streamed std::get runs only when the assertion fails; on success the variant holds
        // no QString and the call would throw.
        ASSERT_TRUE(std::holds_alternative<ApiEnvironment>(result)) << std::get<QString>(result).toStdString();
        const auto &environment = std::get<ApiEnvironment>(result);
        EXPECT_EQ(environment.kind, c.kind);
        EXPECT_EQ(environment.apiUrl, QString::fromLatin1(c.apiUrl));
        EXPECT_EQ(environment.funcKey, QString::fromLatin1(c.funcKey));
    }
}

TEST(DeploymentSettings, UnusableSettingsAreRefusedWithTheirReason)
{
    struct Case
    {
        const char *text;
        const char *reason;
    };
    const Case cases[] = {
        {"[environments]\ncurrent=staging\n", "unknown environment \"staging\""},
        {"[environments]\ncurrent=local\n[functionsKeys]\nnonProduction=k\n", "\"environments/local\" is missing"},
        {"[environments]\ncurrent=local\nlocal=http://127.0.0.1:7070\n", "\"functionsKeys/nonProduction\" is missing"},
        {"[environments]\nproduction=http://service.test\n[functionsKeys]\nproduction=k\n", "must use https"},
        {"[environments]\ncurrent=local\nlocal=http://192.168.1.5:7070\n[functionsKeys]\nnonProduction=k\n", "must use https"},
        {"[environments]\nproduction=ftp://service.test\n[functionsKeys]\nproduction=k\n", "must use https"},
        {"[environments]\nproduction=https://user:pw@service.test\n[functionsKeys]\nproduction=k\n", "is not a base address"},
        {"[environments]\nproduction=not an address\n[functionsKeys]\nproduction=k\n", "is not a base address"},
    };
    const QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = DeploymentSettings::read(writeSettings(dir, c.text));
        ASSERT_TRUE(std::holds_alternative<QString>(result));
        EXPECT_TRUE(std::get<QString>(result).contains(QString::fromUtf8(c.reason))) << std::get<QString>(result).toStdString();
    }

    // A missing file is reported as a reason too; it neither throws nor falls back to a default
    // environment.
    const auto missing = DeploymentSettings::read(dir.filePath(QStringLiteral("absent.ini")));
    ASSERT_TRUE(std::holds_alternative<QString>(missing));
    EXPECT_TRUE(std::get<QString>(missing).contains(QStringLiteral("file not found")));
}

TEST(DeploymentSettings, TheEnvironmentVariableNamesTheFile)
{
    // The variable belongs to the whole process, so it is unset before the default name is checked
    // and does not reach later tests. The path is returned as given, though no such file is
    // written here.
    qputenv("VENDORA_DEPLOYMENT_SETTINGS", "/somewhere/deployment.ini");
    EXPECT_EQ(DeploymentSettings::defaultFileName(), QStringLiteral("/somewhere/deployment.ini"));
    qunsetenv("VENDORA_DEPLOYMENT_SETTINGS");
    EXPECT_TRUE(DeploymentSettings::defaultFileName().endsWith(QStringLiteral("/vendora-deployment.ini")));
}

TEST(ServiceConfiguration, NamesEachEnvironmentOnItsOwn)
{
    struct Case
    {
        ApiEnvironment::Kind kind;
        const char *name;
    };
    const Case cases[] = {
        {ApiEnvironment::Kind::Local, "LOCAL"}, {ApiEnvironment::Kind::Development, "DEV"},
        {ApiEnvironment::Kind::Test, "TEST"},   {ApiEnvironment::Kind::Acceptance, "UAT"},
        {ApiEnvironment::Kind::Production, "PROD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ServiceConfiguration::useEnvironment({c.kind, QStringLiteral("https://service.test"), QStringLiteral("key")});
        EXPECT_EQ(ServiceConfiguration::environment(), QString::fromLatin1(c.name));
        EXPECT_EQ(ServiceConfiguration::isPROD(), c.kind == ApiEnvironment::Kind::Production);
        EXPECT_EQ(ServiceConfiguration::isLOCAL(), c.kind == ApiEnvironment::Kind::Local);
        EXPECT_EQ(ServiceConfiguration::ApiUrl(), QStringLiteral("https://service.test"));
        EXPECT_EQ(ServiceConfiguration::FuncKey(), QStringLiteral("key"));
    }
}

TEST(ServiceConfiguration, UnusableSettingsAreShownNamingTheFileAndTheProblem)
{
    const QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("nowhere.ini"));
    // Leaves out kKeys, so the local address is found and the missing key is the only problem.
    const QString broken = writeSettings(dir, QByteArray("[environments]\ncurrent=local\n") + kAddresses);
    for (const auto &[fileName, problem] : {std::pair{missing, "file not found"}, std::pair{broken, "\"functionsKeys/nonProduction\" is missing"}}) {
        SCOPED_TRACE(problem);
        const std::optional<QString> reason = ServiceConfiguration::loadDeploymentSettings(fileName);
        ASSERT_TRUE(reason.has_value());
        EXPECT_TRUE(reason->contains(fileName));
        EXPECT_TRUE(reason->contains(QString::fromUtf8(problem)));

        // A call made anyway shows the same reason instead of passing for a missing connection.
        FakePolicyPresenter presenter;
        const UnauthorizedHandler policy(presenter, []() -> QCoro::Task<> { co_return; });
        // The address is read inside the coroutine, so an exception from it is kept in the task
        // and surfaces where the policy awaits it, not at the call here.
        auto call = []() -> QCoro::Task<QString> { co_return ServiceConfiguration::ApiUrl(); };
        EXPECT_FALSE(await(policy.call(call())).has_value());
        ASSERT_EQ(presenter.errorDialogs.size(), 1u);
        EXPECT_TRUE(presenter.errorDialogs.front().details.contains(*reason));
        EXPECT_TRUE(presenter.noInternetPopups.empty());
    }
    // An empty optional means the settings were taken. This overwrites the broken file under the
    // same name, and shows that a refused load does not block a later one.
    EXPECT_FALSE(ServiceConfiguration::loadDeploymentSettings(writeSettings(dir, QByteArray("[environments]\ncurrent=local\n") + kAddresses + kKeys)));
}
