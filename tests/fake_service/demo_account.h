#pragma once

#include "fake_service.h"

// Everything the demo account is served: the canned answers of a routes file, its sign-in, and its
// account deletion, which remembers a request until it is cancelled.
namespace DemoAccount {

inline constexpr int deleteAfterDays = 30;

bool install(FakeService &service, const QString &routesFile, QString *error);

} // namespace DemoAccount
