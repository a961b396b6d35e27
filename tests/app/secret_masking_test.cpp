/*
 * Runs sample texts through the masking and checks both sides of it: secrets must disappear while
 * the text around them survives, and texts without secrets must come back unchanged. The samples
 * mix free text, such as headers and query strings, with JSON documents.
 */
#include "secret_masking.h"

#include <gtest/gtest.h>

TEST(SecretMasking, MasksSecretsInJsonAndInFreeText)
{
    struct Case
    {
        QString text;
        // A fragment that must be gone from the result. It may be only part of the secret, as with
        // the first segment of the bearer token.
        QString secret;
        // What must still be found afterwards: "totp: 123456 was refused" loses 123456 but keeps
        // "was refused". For whole JSON documents the expected member has no space after the
        // colon, even where the input had one, and a masked number becomes the text "***".
        QString kept;
    } const cases[] = {
        // Free text: error details, headers, addresses.
        {QStringLiteral("Authorization: Bearer eyJhbGciOi.abc.def"), QStringLiteral("eyJhbGciOi"), QStringLiteral("Authorization: Bearer ***")},
        {QStringLiteral("body: {\"password\": \"hunter2\"}"), QStringLiteral("hunter2"), QStringLiteral("\"password\": \"***\"")},
        {QStringLiteral("x-functions-key: abcDEF123=="), QStringLiteral("abcDEF123"), QStringLiteral("x-functions-key: ***")},
        {QStringLiteral("GET /file?name=a&access_token=zz9&page=2"), QStringLiteral("zz9"), QStringLiteral("&page=2")},
        {QStringLiteral("login failed: accessToken=abc123 for cashier"), QStringLiteral("abc123"), QStringLiteral("for cashier")},
        {QStringLiteral("totp: 123456 was refused"), QStringLiteral("123456"), QStringLiteral("was refused")},
        // JSON: members by name at any depth, whatever their value looks like.
        {QStringLiteral("{\"token\":\"t0k3n\",\"userId\":\"u1\"}"), QStringLiteral("t0k3n"), QStringLiteral("\"userId\":\"u1\"")},
        {QStringLiteral("{\"Password\": \"pass with \\\"quotes\\\" and spaces\"}"), QStringLiteral("spaces"), QStringLiteral("\"Password\":\"***\"")},
        {QStringLiteral("[{\"refreshToken\": \"r-9\"}, {\"name\": \"Amal\"}]"), QStringLiteral("r-9"), QStringLiteral("\"name\":\"Amal\"")},
        {QStringLiteral("{\"features\":[{\"totp\":{\"key\":\"TOTPKEY\",\"interval\":30}}]}"), QStringLiteral("TOTPKEY"), QStringLiteral("\"interval\":30")},
        {QStringLiteral("{\"otp\": 654321}"), QStringLiteral("654321"), QStringLiteral("\"otp\":\"***\"")},
        {QStringLiteral("{\"errorMessage\": \"header was Bearer abc.def\"}"), QStringLiteral("abc.def"), QStringLiteral("Bearer ***")},
    };
    for (const Case &c : cases) {
        const QString masked = SecretMasking::mask(c.text);
        EXPECT_FALSE(masked.contains(c.secret)) << masked.toStdString();
        EXPECT_TRUE(masked.contains(c.kept)) << masked.toStdString();
    }
}

TEST(SecretMasking, LeavesTextsWithoutSecretsAsTheyAre)
{
    // Compared exactly, so spacing counts: the JSON with extra blanks must not be reformatted when
    // nothing in it is masked, and a null token stays null.
    for (const QString &text : {
             QStringLiteral("TypeError: null is not an object\nat POSCartController.addOrReplaceItem (cart.cpp:120)"),
             QStringLiteral("{ \"items\": [ {\"id\": \"I-1\", \"title\": \"Panadol\"} ] }"),
             QStringLiteral("{\"token\": null}"),
             QStringLiteral("<html><body>Bad gateway</body></html>"),
         })
        EXPECT_EQ(SecretMasking::mask(text), text);
}
