#pragma once

#include "identity/login_response.h"

#include <QStringList>

#include <optional>
#include <variant>

// The service accepted the sign-in (HTTP 200).
struct SuccessfulLoginResult
{
    std::optional<QString> token;
    std::optional<QString> userId;
    std::optional<QString> userName;
    std::optional<QString> fullName;
    std::optional<QString> email;
    QStringList roles;
    std::optional<LoginMasterImageOutputModel> masterImage;
    std::optional<ImageOutputModel> profilePicture;
    std::optional<CompanyOutputModel> company;
};

// The service refused the sign-in; the message says why when the service said.
struct FailedLoginResult
{
    std::optional<QString> message;
};

// The answer's body is not JSON.
struct InvalidLoginResult
{
};

using LoginResult = std::variant<SuccessfulLoginResult, FailedLoginResult, InvalidLoginResult>;

struct SuccessfulOAuthRequestResult
{
    QString url;
};

struct FailedOAuthRequestResult
{
    QString message;
};

using OAuthRequestResult = std::variant<SuccessfulOAuthRequestResult, FailedOAuthRequestResult>;
