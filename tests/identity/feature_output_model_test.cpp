/*
 * Pins the JSON form of a feature and the text form of a sign-in provider. Features are written,
 * compared as exact text and read back through a parsed object, while hand-written JSON shows
 * which input reads as absent and which throws.
 */
#include "identity/feature_output_model.h"
#include "identity/oauth_provider.h"
#include "json_fields.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {
QJsonObject json(const QByteArray &text)
{
    // Malformed text gives a null document and so an empty object, which means that a typo in a
    // test's JSON reads as absent members instead of failing here.
    return QJsonDocument::fromJson(text).object();
}
} // namespace

TEST(FeatureOutputModel, WritesMembersInOrderAndReadsThemBack)
{
    const FeatureOutputModel feature{QStringLiteral("Vendora_Sales"), QStringLiteral("Sales \"S\""),
                                     TOTPOutputModel{QStringLiteral("K"), 30, true}};
    EXPECT_EQ(feature.toJson(), R"({"id":"Vendora_Sales","title":"Sales \"S\"","totp":{"key":"K","interval":30,"needsAuth":true}})");
    EXPECT_EQ(FeatureOutputModel::fromJson(json(feature.toJson())), feature);
    // The log's form leaves the secret key out and keeps the order.
    EXPECT_EQ(feature.toJson(false), R"({"id":"Vendora_Sales","title":"Sales \"S\"","totp":{"interval":30,"needsAuth":true}})");
}

TEST(FeatureOutputModel, MissingOrNullMembersReadAsAbsent)
{
    const FeatureOutputModel withoutCodes = FeatureOutputModel::fromJson(json(R"({"id": "Vendora_Sales", "title": "Sales"})"));
    EXPECT_FALSE(withoutCodes.totp.has_value());
    EXPECT_EQ(withoutCodes.toJson(), R"({"id":"Vendora_Sales","title":"Sales","totp":null})");
    EXPECT_EQ(FeatureOutputModel::fromJson(json(withoutCodes.toJson())), withoutCodes);

    // A null key leaves the surrounding totp present and equal to a default-built value, unlike a
    // null totp, which reads as no value.
    const FeatureOutputModel sparse = FeatureOutputModel::fromJson(json(R"({"totp": {"key": null}})"));
    EXPECT_FALSE(sparse.id.has_value());
    ASSERT_TRUE(sparse.totp.has_value());
    EXPECT_EQ(*sparse.totp, TOTPOutputModel{});
}

TEST(FeatureOutputModel, MembersOfAnotherTypeFailTheReading)
{
    // 30.5 is a valid JSON number but still throws: the interval is neither rounded nor converted
    // from text.
    for (const char *text : {R"({"id": 1})", R"({"totp": "none"})", R"({"totp": {"interval": "30"}})",
                             R"({"totp": {"interval": 30.5}})", R"({"totp": {"needsAuth": "yes"}})"})
        EXPECT_THROW((void)FeatureOutputModel::fromJson(json(text)), TypeException) << text;
}

TEST(OAuthProvider, TextFormRoundTrips)
{
    EXPECT_EQ(oauthProviderText(OAuthProvider::Microsoft), QStringLiteral("OAuthProvider.Microsoft"));
    EXPECT_EQ(oauthProviderFromText(QStringLiteral("OAuthProvider.Apple")), OAuthProvider::Apple);
    // Matching is case-sensitive, and the prefix before the dot is required.
    EXPECT_FALSE(oauthProviderFromText(QStringLiteral("OAuthProvider.apple")).has_value());
    EXPECT_FALSE(oauthProviderFromText(QStringLiteral("Apple")).has_value());
}
