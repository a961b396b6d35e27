/*
 * Checks how a body becomes an ApiResponse or a failed ApiResult: which text a failure carries,
 * how the keys are read and which exception a bad body raises. JSON of the wrong shape must give
 * TypeException, and text that is not JSON FormatException.
 */
#include "api_result.h"
#include "call_failures.h"

#include <gtest/gtest.h>

namespace {

// Parses the body and wraps it as a failure, so that a test can see which message was picked from
// it.
ApiResult<QJsonValue> resultOf(const char *body)
{
    return ApiResult<QJsonValue>::failure(NoDataResponse::fromBody(body));
}

} // namespace

// The first validation entry decides even when it has no message: the result is then std::nullopt
// and not "plain". An empty or null list falls back to errorMessage.
TEST(ApiResponse, FailureTextIsTheFirstValidationMessageElseTheErrorMessage)
{
    struct Case
    {
        const char *body;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {R"({"errorMessage":"plain","validationErrors":[{"code":"A","message":"first"},{"code":"B","message":"second"}]})",
         QStringLiteral("first")},
        {R"({"errorMessage":"plain","validationErrors":[]})", QStringLiteral("plain")},
        {R"({"errorMessage":"plain"})", QStringLiteral("plain")},
        {R"({"errorMessage":"plain","validationErrors":null})", QStringLiteral("plain")},
        {R"({"errorMessage":"plain","validationErrors":[{"code":"A"}]})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        const ApiResult<QJsonValue> result = resultOf(c.body);
        EXPECT_FALSE(result.isSuccess);
        EXPECT_FALSE(result.data.has_value());
        // Stops the test before the line below reads through an empty optional.
        ASSERT_TRUE(result.error.has_value());
        EXPECT_EQ(result.error->message, c.expected);
    }
}

// The reader receives the value under "data" and alone decides its type. NoDataResponse keeps that
// value as plain JSON, here an array of 2.
TEST(ApiResponse, ReadsEveryKeyAndHandsDataToItsReader)
{
    const auto response = ApiResponse<QString>::fromBody(
        R"({"data":"payload","developerMessage":"dev","errorMessage":"e","message":"m","messageCode":"c",
            "validationErrors":[{"code":"X","message":"bad"}]})",
        [](const QJsonValue &data) { return JsonFields::text(data, QStringLiteral("data")); });

    EXPECT_EQ(response.data, QStringLiteral("payload"));
    EXPECT_EQ(response.errorMessage, QStringLiteral("e"));
    EXPECT_EQ(response.message, QStringLiteral("m"));
    ASSERT_TRUE(response.validationErrors.has_value());
    ASSERT_EQ(response.validationErrors->size(), 1);
    EXPECT_EQ(response.validationErrors->first().code, QStringLiteral("X"));
    EXPECT_EQ(NoDataResponse::fromBody(R"({"data":[1,2]})").data->toArray().size(), 2);
}

// Each body is valid JSON with one wrong type: in a field, in the list, in a list entry or at the
// top, which must be an object.
TEST(ApiResponse, AWrongJsonTypeFailsAsATypeError)
{
    for (const char *body : {R"({"errorMessage":5})", R"({"message":true})", R"({"developerMessage":{}})", R"({"messageCode":1})",
                             R"({"validationErrors":"none"})", R"({"validationErrors":[{"message":3}]})",
                             R"({"validationErrors":["text"]})", R"([1,2])"}) {
        SCOPED_TRACE(body);
        EXPECT_THROW((void)NoDataResponse::fromBody(body), TypeException);
    }
    // Here the reader raises the error, as it wants a text and gets a number.
    EXPECT_THROW((void)ApiResponse<QString>::fromBody(R"({"data":42})",
                                                      [](const QJsonValue &data) { return JsonFields::text(data, QStringLiteral("data")); }),
                 TypeException);
}

// Covers a gateway's HTML page, an empty body and JSON that breaks off.
TEST(ApiResponse, ABodyThatIsNotJsonFailsAsAFormatError)
{
    for (const char *body : {"<!DOCTYPE html><html><body>502 Bad Gateway</body></html>", "", "{\"errorMessage\":"}) {
        SCOPED_TRACE(body);
        EXPECT_THROW((void)NoDataResponse::fromBody(body), FormatException);
    }
}
