/*
 * Checks a posted sign-in against the constants of the header and builds provider sign-in
 * addresses from a request's path and query. The install function hangs all of it on the service,
 * whose handlers call the small builders above them for their replies. The handlers keep no state
 * between requests, so each login is judged alone, and the token works whether or not a login came
 * first.
 */
#include "demo_identity.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace DemoIdentity {

namespace {

FakeService::Response json(int status, const QJsonObject &body)
{
    return {status, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

QJsonObject refusal(const QString &errorMessage)
{
    // The same four keys as in successfulLogin, with null or an empty array where there is nothing
    // to say, so a client can read both answers alike.
    return {{QStringLiteral("data"), QJsonValue::Null},
            {QStringLiteral("errorMessage"), errorMessage},
            {QStringLiteral("message"), QJsonValue::Null},
            {QStringLiteral("validationErrors"), QJsonArray()}};
}

} // namespace

QJsonObject successfulLogin()
{
    // The token has to be the one install passes to acceptToken; with another text here a client
    // would sign in and then present a token that was not registered.
    const QJsonObject user{
        {QStringLiteral("token"), token},
        {QStringLiteral("asUserId"), QStringLiteral("CASHIER")},
        {QStringLiteral("userName"), QStringLiteral("cashier@demo")},
        {QStringLiteral("email"), QStringLiteral("cashier@demo.example")},
        {QStringLiteral("mobileNumber"), QStringLiteral("+201000000000")},
        {QStringLiteral("isMobileVerified"), true},
        {QStringLiteral("fullName"), QStringLiteral("Mona Adel")},
        {QStringLiteral("employeeCode"), QStringLiteral("EMP-0042")},
        {QStringLiteral("roles"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("name"), QStringLiteral("Cashier")}}}},
        {QStringLiteral("features"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("Vendora_Sales")}, {QStringLiteral("name"), QStringLiteral("Sales")}}}},
        {QStringLiteral("company"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Demo Pharmacy")}, {QStringLiteral("logo"), QJsonValue::Null}}},
    };
    return {{QStringLiteral("data"), QJsonObject{{QStringLiteral("user"), user}}},
            {QStringLiteral("errorMessage"), QJsonValue::Null},
            {QStringLiteral("message"), QStringLiteral("Success")},
            {QStringLiteral("validationErrors"), QJsonArray()}};
}

namespace {

FakeService::Response providerAddress(const FakeService &service, const FakeService::Request &request)
{
    // "/api/identity/oauth/<provider>/request"
    const QString provider = request.path.section(QLatin1Char('/'), 4, 4);
    // Takes everything after the first "redirect-to=", later parameters included:
    // "a=1&redirect-to=x&b=2" gives "x&b=2". Without the key the section is empty and the request
    // is refused below.
    const QString redirect = request.query.section(QStringLiteral("redirect-to="), 1);
    if (provider.isEmpty() || redirect.isEmpty())
        return json(400, refusal(QStringLiteral("redirect-to is required")));
    // The redirect goes last and as it came, neither decoded nor encoded again. Provider "ABC"
    // leads to "/oauth/abc/authorize".
    const QString address = service.baseUrl() + QStringLiteral("/oauth/") + provider.toLower()
        + QStringLiteral("/authorize?redirect-to=") + redirect;
    return json(200, {{QStringLiteral("data"), address},
                      {QStringLiteral("errorMessage"), QJsonValue::Null},
                      {QStringLiteral("validationErrors"), QJsonArray()}});
}

const QByteArray kProviderPage = "<!DOCTYPE html><html><body><p>The identity provider's sign-in is not played "
                                 "here: go back to Vendora and sign in with the demo account.</p></body></html>";

} // namespace

void install(FakeService &service)
{
    // Done at installation and not in the login handler, so tests may use the token without
    // signing in.
    service.acceptToken(token);
    service.handle(QStringLiteral("GET"), QStringLiteral("/api/identity/oauth/*"), [&service](const FakeService::Request &request) {
        return providerAddress(service, request);
    });
    // A browser following the provider's address has no session token to send, so these paths are
    // opened.
    service.setAccess(QStringLiteral("GET"), QStringLiteral("/oauth/*"), FakeService::Access::Open);
    service.on(QStringLiteral("GET"), QStringLiteral("/oauth/*"), {200, kProviderPage, "text/html"});

    service.handle(QStringLiteral("POST"), QStringLiteral("/api/identity/login"), [](const FakeService::Request &request) {
        const QJsonObject body = request.json().toObject();
        // A missing key is not a string either, so this also catches absent fields and a body that
        // is no object. Empty strings pass and are refused by the comparisons below.
        if (!body.value(QStringLiteral("UserId")).isString() || !body.value(QStringLiteral("Password")).isString()
            || !body.value(QStringLiteral("DeviceId")).isString())
            return json(400, {{QStringLiteral("errorMessage"), QStringLiteral("Malformed request")},
                              {QStringLiteral("validationErrors"),
                               QJsonArray{QJsonObject{{QStringLiteral("code"), QStringLiteral("InvalidRequest")},
                                                      {QStringLiteral("message"), QStringLiteral("Malformed request")}}}}});
        // The checks run from organisation to user to password and the first failure answers, so a
        // wrong password is reported only for a known user.
        if (request.header(QStringLiteral("x-organization-code")).compare(organizationCode, Qt::CaseInsensitive) != 0)
            return json(422, refusal(QStringLiteral("Organization code is not registered")));
        if (body.value(QStringLiteral("UserId")).toString().compare(userId, Qt::CaseInsensitive) != 0)
            return json(422, refusal(QStringLiteral("UserNotFound")));
        // Compared exactly, while the organisation code and the user ignore case.
        if (body.value(QStringLiteral("Password")).toString() != password)
            return json(401, refusal(QStringLiteral("Unauthorized")));
        return json(200, successfulLogin());
    });
}

} // namespace DemoIdentity
