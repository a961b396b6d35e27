/*
 * Reads the sign-in answer from JSON into records, from the top down. LoginOutputModel takes the
 * "user" object, and UserOutputModel reads the plain members itself and hands nested objects and
 * lists to the other records. The JsonFields readers check the types; nothing here catches their
 * exceptions, so one bad member at any depth ends the whole reading.
 */
#include "identity/login_response.h"

namespace {

// T needs a static fromJson() that accepts a QJsonObject. An absent object gives an empty
// optional, so a user without a company differs from one whose company has no name.
template<typename T>
std::optional<T> optionalRecord(const QJsonObject &json, const QString &key)
{
    if (const auto object = JsonFields::optionalObject(json, key))
        return T::fromJson(*object);
    return std::nullopt;
}

std::optional<QList<RoleOutputModel>> optionalRoles(const QJsonObject &json, const QString &key)
{
    const auto array = JsonFields::optionalArray(json, key);
    // Absent and empty must stay apart: IdentityClient::logIn() throws when the roles are absent
    // but accepts an empty list.
    if (!array)
        return std::nullopt;
    QList<RoleOutputModel> roles;
    for (const QJsonValue &role : *array)
        roles << RoleOutputModel::fromJson(role);
    return roles;
}

} // namespace

RoleOutputModel RoleOutputModel::fromJson(const QJsonValue &json)
{
    // Array elements arrive as bare values, so the check for an object happens here; the records
    // read through optionalRecord() get theirs already checked.
    const QJsonObject object = JsonFields::object(json, QStringLiteral("RoleOutputModel"));
    return {JsonFields::optionalString(object, QStringLiteral("id")), JsonFields::optionalString(object, QStringLiteral("name"))};
}

ImageOutputModel ImageOutputModel::fromJson(const QJsonObject &json)
{
    (void)JsonFields::optionalString(json, QStringLiteral("mimeType"));
    return {JsonFields::optionalString(json, QStringLiteral("url"))};
}

LoginMasterImageOutputModel LoginMasterImageOutputModel::fromJson(const QJsonObject &json)
{
    (void)JsonFields::optionalBool(json, QStringLiteral("approvedStatus"));
    (void)JsonFields::optionalBool(json, QStringLiteral("canUploadMasterImage"));
    return {JsonFields::optionalString(json, QStringLiteral("url"))};
}

CompanyOutputModel CompanyOutputModel::fromJson(const QJsonObject &json)
{
    return {JsonFields::optionalString(json, QStringLiteral("name")), optionalRecord<ImageOutputModel>(json, QStringLiteral("logo"))};
}

UserOutputModel UserOutputModel::fromJson(const QJsonObject &json)
{
    (void)JsonFields::optionalString(json, QStringLiteral("mobileNumber"));
    (void)JsonFields::optionalBool(json, QStringLiteral("isMobileVerified"));
    (void)JsonFields::optionalString(json, QStringLiteral("employeeCode"));
    UserOutputModel user;
    user.token = JsonFields::optionalString(json, QStringLiteral("token"));
    // The JSON name differs from the member's: a "userId" in the answer would not be read.
    user.userId = JsonFields::optionalString(json, QStringLiteral("asUserId"));
    user.userName = JsonFields::optionalString(json, QStringLiteral("userName"));
    user.email = JsonFields::optionalString(json, QStringLiteral("email"));
    user.fullName = JsonFields::optionalString(json, QStringLiteral("fullName"));
    user.roles = optionalRoles(json, QStringLiteral("roles"));
    // Features are read with the role reader, so just their id and name are kept.
    user.features = optionalRoles(json, QStringLiteral("features"));
    user.masterImage = optionalRecord<LoginMasterImageOutputModel>(json, QStringLiteral("masterImage"));
    user.profilePicture = optionalRecord<ImageOutputModel>(json, QStringLiteral("profilePicture"));
    user.company = optionalRecord<CompanyOutputModel>(json, QStringLiteral("company"));
    return user;
}

LoginOutputModel LoginOutputModel::fromJson(const QJsonValue &json)
{
    const QJsonObject object = JsonFields::object(json, QStringLiteral("LoginOutputModel"));
    const auto user = JsonFields::optionalObject(object, QStringLiteral("user"));
    // `user` is a plain member and not an optional, so a LoginOutputModel cannot express its
    // absence.
    if (!user)
        throw TypeException(QStringLiteral("LoginOutputModel: \"user\" is missing"));
    return {UserOutputModel::fromJson(*user)};
}
