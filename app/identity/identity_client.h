#pragma once

#include "api_result.h"
#include "identity/get_features_output_model.h"
#include "identity/login_result.h"
#include "identity/oauth_provider.h"
#include "logger_with_tag.h"

#include <QCoroTask>

class AppModel;

// The service's identity endpoints: password sign-in, an identity provider's sign-in address and
// the signed-in user's features. The two sign-in requests come before any token exists, so they
// carry their own headers and a 401 is an answer, not an error.
class IdentityClient
{
public:
    explicit IdentityClient(LoggerWithTag logger) : m_logger(std::move(logger)) {}

    // Network failures and wrongly typed answers are thrown; refusals and non-JSON bodies are results.
    [[nodiscard]] QCoro::Task<LoginResult> logIn(QString deviceId, QString organizationCode, QString password,
                                                 QString userId) const;
    // Every failure but a refusal by the service is thrown.
    [[nodiscard]] QCoro::Task<OAuthRequestResult> requestOAuthUrl(OAuthProvider provider) const;
    // Throws UnauthorizedException on 401; the answer is never logged, it carries one-time-code keys.
    [[nodiscard]] QCoro::Task<ApiResult<GetFeaturesOutputModel>> getFeatures(const AppModel &appModel) const;

private:
    LoggerWithTag m_logger;
};

[[nodiscard]] QString getProviderUrlPath(OAuthProvider provider);
[[nodiscard]] QString getRedirectUrlForProvider(OAuthProvider provider);
// "h:mm:ss.ffffff", the form of the sign-in timing lines.
[[nodiscard]] QString formatElapsed(std::chrono::microseconds elapsed);
