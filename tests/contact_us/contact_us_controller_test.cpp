/*
 * Drives ContactUsController from an empty form to a sent, refused or withheld message, against a
 * fake service and a recording presenter. The setters fill the form, the send button runs the
 * submission, and the outcome is read from the recorded requests, the toasts and dialogs, and the
 * count of close callbacks. The button's pause is replaced by one that ends at once, so no test
 * waits for it. A reply has to be registered with the service before the button runs.
 */
#include "contact_us/contact_us_controller.h"

#include "app_localizations.h"
#include "app_model.h"
#include "in_memory_credential_store.h"
#include "support/await.h"
#include "support/clean_preferences.h"
#include "support/fake_policy_presenter.h"
#include "support/fake_service_test.h"
#include "support/signed_in.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString kPath = QStringLiteral("/api/crm/contactUs");

class ContactUsControllerTest : public SignedInServiceTest
{
protected:
    // Logs in with the cashier's details and only the address changed, so a test can have a
    // signed-in user without an email.
    void signIn(const QString &email)
    {
        AppModel::LoginDetails details = cashierDetails();
        details.email = email;
        await(model->logIn(details));
    }

    std::unique_ptr<ContactUsController> makeController()
    {
        // The callback writes to the fixture's counter, so the controller must not outlive the
        // fixture.
        auto controller = std::make_unique<ContactUsController>(services(), [this] { ++closed; });
        controller->sendButton()->setPause([](std::chrono::milliseconds) -> QCoro::Task<> { co_return; });
        return controller;
    }

    // The outer spaces must be trimmed, while the quotes and the inner line break must survive as
    // JSON escapes. Type 2 is the third one, the complaint.
    static void fill(ContactUsController &controller)
    {
        controller.setRequestType(2);
        controller.setTitle(QStringLiteral("  Printer \"jams\"  "));
        controller.setDetails(QStringLiteral("It stops after\ntwo receipts. "));
    }

    int closed = 0;
};

} // namespace

TEST_F(ContactUsControllerTest, TheButtonIsEnabledOnlyWithATypeATitleAndDetails)
{
    const auto controller = makeController();
    AppLocalizations::instance().loadTranslations();
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("ar"));
    // The titles follow the language at the time of the call: the same controller answers in
    // Arabic, then in English.
    EXPECT_EQ(controller->requestTypeTitles(), (QStringList{QStringLiteral("استفسار"), QStringLiteral("اقتراح"), QStringLiteral("شكوى")}));
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    EXPECT_EQ(controller->requestTypeTitles(), (QStringList{QStringLiteral("Inquiry"), QStringLiteral("Suggestion"), QStringLiteral("Complaint")}));
    // -1 stands for no choice, because 0 is already a real type.
    EXPECT_EQ(controller->requestType(), -1);
    EXPECT_FALSE(controller->sendButton()->enabled());

    // A tap on the grey button tells what is missing and sends nothing.
    controller->sendButton()->tap();
    EXPECT_EQ(presenter.toasts, QStringList{AppLocalizations::text(QStringLiteral("enter_required_fields"))});

    controller->setRequestType(0);
    // A title of blanks alone counts as missing, so the form stays disabled although all three
    // setters were called.
    controller->setTitle(QStringLiteral("   "));
    controller->setDetails(QStringLiteral("Details"));
    EXPECT_FALSE(controller->isEnabled());
    controller->setTitle(QStringLiteral(" Title "));
    EXPECT_EQ(controller->title(), QStringLiteral("Title"));
    EXPECT_TRUE(controller->sendButton()->enabled());
    // A position outside the types changes nothing.
    controller->setRequestType(3);
    EXPECT_EQ(controller->requestType(), 0);
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(ContactUsControllerTest, TheMessageGoesOnceInTheServicesKeyOrderAndTheScreenCloses)
{
    service.onJson(QStringLiteral("POST"), kPath, QJsonObject{{QStringLiteral("data"), QJsonValue::Null}, {QStringLiteral("validationErrors"), QJsonArray()}});
    const auto controller = makeController();
    fill(*controller);

    await(controller->sendButton()->run());

    const auto requests = service.requestsTo(QStringLiteral("POST"), kPath);
    ASSERT_EQ(requests.size(), 1u);
    // Compared byte by byte, so the key order counts: a QJsonObject would sort the keys and put
    // details first. The type goes out as a fixed word, not as the translated title.
    EXPECT_EQ(requests[0].body, QByteArray(R"({"email":"cashier@demo.example","type":"complaint","title":"Printer \"jams\"","details":"It stops after\ntwo receipts."})"));
    EXPECT_EQ(requests[0].header(QStringLiteral("authorization")), QStringLiteral("Bearer ") + kToken);
    EXPECT_EQ(requests[0].header(QStringLiteral("x-functions-key")), kFunctionsKey);
    EXPECT_EQ(presenter.toasts, QStringList{AppLocalizations::text(QStringLiteral("thank_you_for_message"))});
    EXPECT_EQ(closed, 1);
}

TEST_F(ContactUsControllerTest, ARefusalShowsTheServicesMessageAndKeepsTheForm)
{
    // The reply holds two texts, and the one inside validationErrors must win over the envelope's
    // errorMessage.
    service.onJson(QStringLiteral("POST"), kPath,
                   QJsonObject{{QStringLiteral("errorMessage"), QStringLiteral("Envelope text")},
                               {QStringLiteral("validationErrors"),
                                QJsonArray{QJsonObject{{QStringLiteral("code"), QStringLiteral("TooLong")}, {QStringLiteral("message"), QStringLiteral("The title is too long")}}}}},
                   422);
    const auto controller = makeController();
    fill(*controller);

    await(controller->sendButton()->run());

    EXPECT_EQ(presenter.toasts, QStringList{QStringLiteral("The title is too long")});
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(controller->title(), QStringLiteral("Printer \"jams\""));
    // Back at Idle, with the title kept and the screen open, the user can correct the text and
    // send again.
    EXPECT_EQ(controller->sendButton()->state(), AppRoundedLoadingButtonController::ButtonState::Idle);
}

TEST_F(ContactUsControllerTest, WithoutAnEmailAddressNothingIsSentAndTheErrorDialogShows)
{
    signIn(QString());
    const auto controller = makeController();
    fill(*controller);

    // Called directly, not through the button, to get at the result. The form itself is complete,
    // so the empty address alone stops the request.
    const auto result = await(controller->submitMessage());

    EXPECT_FALSE(result.isSuccess);
    EXPECT_TRUE(service.requests().empty());
    ASSERT_EQ(presenter.errorDialogs.size(), 1u);
    EXPECT_EQ(presenter.errorDialogs[0].title, AppLocalizations::text(QStringLiteral("need_technical_support")));
}
