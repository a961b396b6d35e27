#pragma once

#include "api_environment.h"

#include <QString>

#include <variant>

// Reads the deployment's settings file: the environments' base addresses, the two functions access
// keys and which environment this installation uses. The file looks like:
//   [environments]
//   current=local            (local, development, test, acceptance or production; production when unset)
//   local=http://127.0.0.1:7070
//   development=https://...
//   test=https://...         (acceptance uses the test service)
//   production=https://...
//   [functionsKeys]
//   nonProduction=...
//   production=...
namespace DeploymentSettings {

// VENDORA_DEPLOYMENT_SETTINGS when set, else "vendora-deployment.ini" beside the program.
[[nodiscard]] QString defaultFileName();

// The environment in use, or why the file cannot give one.
[[nodiscard]] std::variant<ApiEnvironment, QString> read(const QString &fileName);

} // namespace DeploymentSettings
