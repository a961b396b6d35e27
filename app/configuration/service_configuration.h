#pragma once

#include "api_environment.h"
#include "event_bus.h"

#include <QString>

#include <optional>

class NotificationHandler;

// The service environment of this run and the app-wide singletons that travel with it.
class ServiceConfiguration
{
public:
    // The environment in use, read from the deployment settings on first use; without usable
    // settings it fails with a ConfigurationException (the reason is logged once).
    [[nodiscard]] static const ApiEnvironment &current();
    // Reads the deployment settings of the run from `fileName` (the entry does, at start); answers
    // why they cannot be used, naming the file and the problem, or nothing when they can.
    static std::optional<QString> loadDeploymentSettings(const QString &fileName);
    // Fixes the environment for the rest of the run instead of reading the settings file.
    static void useEnvironment(const ApiEnvironment &environment);

    [[nodiscard]] static QString ApiUrl();
    [[nodiscard]] static QString FuncKey();

    // "LOCAL", "DEV", "TEST", "UAT" or "PROD"; "undefined" without usable settings.
    [[nodiscard]] static QString environment();
    [[nodiscard]] static bool isLOCAL();
    [[nodiscard]] static bool isPROD();

    [[nodiscard]] static QString clientVersion();

    [[nodiscard]] static EventBus &eventBus();
    [[nodiscard]] static NotificationHandler &notificationHandler();
};
