/*
 * Passes sample error texts through the redactor and checks both sides of its task: a credential
 * must vanish while the text around it stays readable, and a text without credentials must come
 * back unchanged.
 */
#include "controls/error_details_redactor.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorDetailsRedactor, MasksCredentialsAndKeepsTheRest)
{
    struct Case
    {
        QString text;
        QString secret;
        // Pins where the mask begins and ends: in the query case &page=2 must survive, so masking
        // zz9 may not run past the next ampersand.
        QString kept;
    } const cases[] = {
        {QStringLiteral("Authorization: Bearer eyJhbGciOi.abc.def"), QStringLiteral("eyJhbGciOi"), QStringLiteral("Authorization: Bearer ***")},
        {QStringLiteral("{\"token\":\"t0k3n\",\"userId\":\"u1\"}"), QStringLiteral("t0k3n"), QStringLiteral("\"userId\":\"u1\"")},
        {QStringLiteral("body: {\"password\": \"hunter2\"}"), QStringLiteral("hunter2"), QStringLiteral("\"password\": \"***\"")},
        {QStringLiteral("x-functions-key: abcDEF123=="), QStringLiteral("abcDEF123"), QStringLiteral("x-functions-key: ***")},
        {QStringLiteral("GET /file?name=a&access_token=zz9&page=2"), QStringLiteral("zz9"), QStringLiteral("&page=2")},
    };
    for (const Case &c : cases) {
        const QString redacted = ErrorDetailsRedactor::redact(c.text);
        EXPECT_FALSE(redacted.contains(c.secret)) << redacted.toStdString();
        EXPECT_TRUE(redacted.contains(c.kept)) << redacted.toStdString();
    }
}

TEST(ErrorDetailsRedactor, LeavesOrdinaryErrorsAlone)
{
    // Compared as a whole, so a changed line break or bracket in the stack trace fails too.
    const QString text = QStringLiteral("TypeError: null is not an object\nat POSCartController.addOrReplaceItem (cart.cpp:120)");
    EXPECT_EQ(ErrorDetailsRedactor::redact(text), text);
}

} // namespace
