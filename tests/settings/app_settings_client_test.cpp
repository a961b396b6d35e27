/*
 * Runs the settings client against a fake service and checks what it sends, what it reads from a
 * reply and how it fails. A test registers a reply for a method and path, awaits the client call,
 * then looks at the result or at the recorded request. Two kinds of failure are kept apart: a
 * successful reply with missing or wrongly typed fields throws TypeException, while a reply with
 * status 400 returns a result that carries an error.
 */
#include "settings/app_settings_client.h"

#include "app_model.h"
#include "call_failures.h"
#include "in_memory_credential_store.h"
#include "support/await.h"
#include "support/clean_preferences.h"
#include "support/fake_service_test.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

class AppSettingsClientTest : public FakeServiceTest
{
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        // Preferences are emptied before the login, so nothing stored by an earlier test mixes
        // with the new session.
        clearPreferences();
        AppModel::LoginDetails details;
        // This token is expected again in the authorization header of a request.
        details.token = kToken;
        await(model.logIn(details));
    }

    // Builds the wrapper the client expects around a reply. All three keys are present even when
    // there is nothing to report: the error message is then null and the list of validation errors
    // empty.
    static QJsonObject envelope(const QJsonValue &data, const QJsonValue &errorMessage = QJsonValue::Null,
                                const QJsonArray &validationErrors = {})
    {
        return {{QStringLiteral("data"), data}, {QStringLiteral("errorMessage"), errorMessage}, {QStringLiteral("validationErrors"), validationErrors}};
    }

    // Members are built in the order of declaration, and the client is given the model, so the
    // model has to stay above it.
    AppModel model{std::make_shared<InMemoryCredentialStore>()};
    AppSettingsClient client{makeLogger(QStringLiteral("AppSettingsClient")), model};
};

} // namespace

TEST_F(AppSettingsClientTest, AppSettingsKeepOnlyTheMinimumVersionAndCheckTheRest)
{
    const QString path = QStringLiteral("/api/settings/app-settings");
    service.onJson(QStringLiteral("GET"), path,
                   envelope(QJsonObject{{QStringLiteral("minimumRequiredVersion"),
                                         QJsonObject{{QStringLiteral("buildDisplayVersion"), QStringLiteral("2.1")}, {QStringLiteral("buildNumber"), 210}}}}));
    const auto result = await(client.getAppSettingsV3());
    ASSERT_TRUE(result.isSuccess);
    EXPECT_EQ(result.data->minimumRequiredVersion->buildNumber, 210.0);
    const auto request = service.requestsTo(QStringLiteral("GET"), path).front();
    // The whole query string is compared, so the order of the two parameters counts as well.
    EXPECT_EQ(request.query, QStringLiteral("apiVersion=3&appName=Orbisk"));
    EXPECT_EQ(request.header(QStringLiteral("authorization")), QStringLiteral("Bearer ") + kToken);

    // Each entry breaks one thing in a part that the result does not keep. The first shift setting
    // has enableShifts but no company, the second has company but no enableShifts, and the third
    // puts the text "9" into maxLength, four lists deep.
    const QJsonValue wrongTyped[] = {
        QJsonObject{{QStringLiteral("posShiftSettings"), QJsonArray{QJsonObject{{QStringLiteral("enableShifts"), true}}}}},
        QJsonObject{{QStringLiteral("posShiftSettings"), QJsonArray{QJsonObject{{QStringLiteral("company"), QStringLiteral("c")}}}}},
        QJsonObject{{QStringLiteral("screens"), QJsonArray{QJsonObject{{QStringLiteral("sections"), QJsonArray{QJsonObject{
                        {QStringLiteral("fields"), QJsonArray{QJsonObject{{QStringLiteral("fieldValidations"),
                                                                           QJsonArray{QJsonObject{{QStringLiteral("maxLength"), QStringLiteral("9")}}}}}}}}}}}}}},
    };
    for (const QJsonValue &data : wrongTyped) {
        // Registering the same method and path again replaces the earlier reply, so each round
        // sees its own data.
        service.onJson(QStringLiteral("GET"), path, envelope(data));
        EXPECT_THROW(await(client.getAppSettingsV3()), TypeException);
    }
}

TEST_F(AppSettingsClientTest, DeletionDataKeepsEveryReasonInOrder)
{
    const QJsonArray reasons{QJsonObject{{QStringLiteral("reason"), QStringLiteral("Left")}, {QStringLiteral("language"), QStringLiteral("en")}},
                             QJsonObject{{QStringLiteral("reason"), QStringLiteral("غادرت")}, {QStringLiteral("language"), QStringLiteral("ar")}}};
    QJsonObject data{{QStringLiteral("deleteAfterDays"), 30},
                     {QStringLiteral("deletionReasons"), reasons},
                     {QStringLiteral("hasDeletionRequest"), true},
                     {QStringLiteral("enableUserDeletionRequest"), false},
                     {QStringLiteral("willDeleteAt"), QStringLiteral("2030-01-02 10:00:00")}};
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/settings/user-deletion-master-data"), envelope(data));
    const auto result = await(client.getDeletionMasterData());
    // Success alone does not promise data, and the next line dereferences it.
    ASSERT_TRUE(result.isSuccess && result.data);
    const DeletionMasterData domain = result.data->toDomainModel();
    // Stops the test before the indexed reads below if a reason was dropped.
    ASSERT_EQ(domain.reasons.size(), 2);
    EXPECT_EQ(domain.reasons[0].reason, QStringLiteral("Left"));
    EXPECT_EQ(domain.reasons[1].reason, QStringLiteral("غادرت"));
    EXPECT_TRUE(result.data->hasDeletionRequest);

    // The rest of the reply is the one just accepted, so the exception can come only from the
    // missing date.
    data.remove(QStringLiteral("willDeleteAt"));
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/settings/user-deletion-master-data"), envelope(data));
    EXPECT_THROW(await(client.getDeletionMasterData()), TypeException);
}

TEST_F(AppSettingsClientTest, AFailedCallShowsTheFirstValidationMessageElseTheErrorMessage)
{
    struct Case
    {
        QJsonObject body;
        // No value means that the error carries no message at all, which is not the same as an
        // empty one.
        std::optional<QString> message;
    };
    // The first body holds both texts, and "First" wins over "Denied". The second has no
    // validation errors, so "Denied" is used. The third has neither and leaves the message unset.
    const Case cases[] = {
        {envelope(QJsonValue::Null, QStringLiteral("Denied"),
                  QJsonArray{QJsonObject{{QStringLiteral("code"), QStringLiteral("A")}, {QStringLiteral("message"), QStringLiteral("First")}}}),
         QStringLiteral("First")},
        {envelope(QJsonValue::Null, QStringLiteral("Denied")), QStringLiteral("Denied")},
        {envelope(QJsonValue::Null), std::nullopt},
    };
    for (const Case &c : cases) {
        // The status 400 is what makes these calls fail; the replies registered without a status
        // are read as successes.
        service.onJson(QStringLiteral("POST"), QStringLiteral("/api/identity/cancel-user-deletion"), c.body, 400);
        const auto result = await(client.cancelUserDeletion());
        EXPECT_FALSE(result.isSuccess);
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->message, c.message);
    }
    service.onJson(QStringLiteral("POST"), QStringLiteral("/api/identity/request-user-deletion"),
                   envelope(QJsonObject{{QStringLiteral("willDeleteAt"), QStringLiteral("2030-01-02 10:00:00")}}));
    // A null string as the reason is still sent, as an empty text: the body compared below is
    // {"reason":""}, not a null and not a missing key.
    const auto requested = await(client.requestUserDeletion({QString()}));
    EXPECT_EQ(requested.data->willDeleteAt, QStringLiteral("2030-01-02 10:00:00"));
    EXPECT_EQ(service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/identity/request-user-deletion")).front().body,
              QByteArray(R"({"reason":""})"));
}
