/*
 * Keeps one process-wide record of the service environment and answers questions about it. The
 * record is filled by loadDeploymentSettings or useEnvironment, or on the first question by
 * reading the default settings file. current() and the getters built on it throw when no
 * environment is usable, whereas environment(), isLOCAL() and isPROD() still answer.
 */
#include "service_configuration.h"

#include "call_failures.h"
#include "deployment_settings.h"
#include "logger_with_tag.h"
#include "notification_comp/notification_handler.h"

namespace {

struct Deployment
{
    std::optional<ApiEnvironment> environment;
    QString problem;
    bool read = false;
};

Deployment &storage()
{
    static Deployment instance;
    return instance;
}

// Readers come through here to trigger the first load; the two functions that fill the record use
// storage() directly, as loading from inside a load would recurse.
Deployment &deployment()
{
    if (!storage().read)
        ServiceConfiguration::loadDeploymentSettings(DeploymentSettings::defaultFileName());
    return storage();
}

} // namespace

std::optional<QString> ServiceConfiguration::loadDeploymentSettings(const QString &fileName)
{
    Deployment &instance = storage();
    // The record is marked as read before the file is opened, so a failed read is not tried again
    // by later questions. It also drops any environment set earlier, which ends references that
    // current() gave out.
    instance = Deployment{std::nullopt, QString(), true};
    auto result = DeploymentSettings::read(fileName);
    if (auto *environment = std::get_if<ApiEnvironment>(&result)) {
        instance.environment = *environment;
        return std::nullopt;
    }
    instance.problem = std::get<QString>(result);
    makeLogger(QStringLiteral("ServiceConfiguration")).error(instance.problem);
    return instance.problem;
}

const ApiEnvironment &ServiceConfiguration::current()
{
    const Deployment &state = deployment();
    // The stored problem is thrown again on each call, without another read or log entry.
    if (!state.environment)
        throw ConfigurationException(state.problem);
    return *state.environment;
}

void ServiceConfiguration::useEnvironment(const ApiEnvironment &environment)
{
    Deployment &state = storage();
    // Without this mark the next question would load the settings file over the environment given
    // here.
    state.read = true;
    state.environment = environment;
    state.problem.clear();
}

QString ServiceConfiguration::ApiUrl()
{
    return current().apiUrl;
}

QString ServiceConfiguration::FuncKey()
{
    return current().funcKey;
}

QString ServiceConfiguration::environment()
{
    // Taken from deployment() rather than current(), so missing settings give a name instead of an
    // exception.
    const std::optional<ApiEnvironment> &environment = deployment().environment;
    if (!environment)
        return QStringLiteral("undefined");
    switch (environment->kind) {
    case ApiEnvironment::Kind::Local:
        return QStringLiteral("LOCAL");
    case ApiEnvironment::Kind::Development:
        return QStringLiteral("DEV");
    case ApiEnvironment::Kind::Test:
        return QStringLiteral("TEST");
    case ApiEnvironment::Kind::Acceptance:
        return QStringLiteral("UAT");
    case ApiEnvironment::Kind::Production:
        return QStringLiteral("PROD");
    }
    return QStringLiteral("undefined");
}

bool ServiceConfiguration::isLOCAL()
{
    return environment() == QLatin1String("LOCAL");
}

bool ServiceConfiguration::isPROD()
{
    return environment() == QLatin1String("PROD");
}

QString ServiceConfiguration::clientVersion()
{
    return QStringLiteral(VENDORA_VERSION);
}

EventBus &ServiceConfiguration::eventBus()
{
    // Built on first use and shared by all callers from then on.
    static EventBus bus;
    return bus;
}

NotificationHandler &ServiceConfiguration::notificationHandler()
{
    static NotificationHandler handler;
    return handler;
}
