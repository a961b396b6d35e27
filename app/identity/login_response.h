#pragma once

#include "api_response.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The records of the sign-in answer. Every member is optional; a member of another JSON type than
// expected fails the reading. Members read only for their type are not kept.

struct RoleOutputModel
{
    std::optional<QString> id;
    std::optional<QString> name;

    [[nodiscard]] static RoleOutputModel fromJson(const QJsonValue &json);
};

struct ImageOutputModel
{
    std::optional<QString> url;

    [[nodiscard]] static ImageOutputModel fromJson(const QJsonObject &json);
};

struct LoginMasterImageOutputModel
{
    std::optional<QString> url;

    [[nodiscard]] static LoginMasterImageOutputModel fromJson(const QJsonObject &json);
};

struct CompanyOutputModel
{
    std::optional<QString> name;
    std::optional<ImageOutputModel> logo;

    [[nodiscard]] static CompanyOutputModel fromJson(const QJsonObject &json);
};

struct UserOutputModel
{
    std::optional<QString> token;
    std::optional<QString> userId;
    std::optional<QString> userName;
    std::optional<QString> email;
    std::optional<QString> fullName;
    std::optional<QList<RoleOutputModel>> roles;
    std::optional<QList<RoleOutputModel>> features;
    std::optional<LoginMasterImageOutputModel> masterImage;
    std::optional<ImageOutputModel> profilePicture;
    std::optional<CompanyOutputModel> company;

    [[nodiscard]] static UserOutputModel fromJson(const QJsonObject &json);
};

struct LoginOutputModel
{
    UserOutputModel user;

    // "user" is required.
    [[nodiscard]] static LoginOutputModel fromJson(const QJsonValue &json);
};

using LoginResponse = ApiResponse<LoginOutputModel>;
