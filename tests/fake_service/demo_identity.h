#pragma once

#include "fake_service.h"

// The demo account's sign-in, which depends on what is typed: the rest of the demo answers are
// canned in demo_routes.json.
namespace DemoIdentity {

inline const QString organizationCode = QStringLiteral("demo");
inline const QString userId = QStringLiteral("cashier");
inline const QString password = QStringLiteral("Vendora-2026");
inline const QString token = QStringLiteral("demo-session-token");

// POST /api/identity/login: the demo account signs in; an unknown organisation or user is refused
// with 422, a wrong password with 401, a malformed request with 400. The service accepts the demo
// token from then on. GET /api/identity/oauth/<provider>/request answers the provider's sign-in
// address on this service's own port, where a browser finds a placeholder page.
void install(FakeService &service);

// The answer the service gives the demo account.
[[nodiscard]] QJsonObject successfulLogin();

} // namespace DemoIdentity
