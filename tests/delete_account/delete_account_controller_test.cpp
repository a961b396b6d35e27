/*
 * Takes the account deletion flow through its controller with a fake service answering the HTTP
 * calls, a recorder in place of the dialogs and a settable clock. getMasterData either opens the
 * reason sheet or, when no reasons come back, goes straight on to the deletion request; a
 * successful request stores the deletion date in the model and moves the state on, and cancelling
 * removes it again. Failures are followed to the place where the user sees them: text in the
 * dialog, a toast, a pop-up or an error dialog. The tests check the model and the controller's
 * state together, since a failed call must leave both as they were.
 */
#include "delete_account/delete_account_controller.h"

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
#include <QTimeZone>

namespace {

const QString kMasterData = QStringLiteral("/api/settings/user-deletion-master-data");
const QString kRequest = QStringLiteral("/api/identity/request-user-deletion");
const QString kCancel = QStringLiteral("/api/identity/cancel-user-deletion");

// Records the flow's dialogs; the message dialog closes at once.
class RecordedDialogs : public DeleteAccountDialogs
{
public:
    // One list for the different calls, so that a test can check their order as well as their
    // number.
    QStringList events;

    void openDeleteAccountDialog(DeleteAccountController &) override { events << QStringLiteral("open delete"); }
    void openCancelDeleteAccountDialog(DeleteAccountController &) override { events << QStringLiteral("open cancel"); }
    void openReasonSheet(DeleteAccountController &) override { events << QStringLiteral("open reasons"); }
    void closeDialog() override { events << QStringLiteral("close"); }
    QCoro::Task<> showMessageDialog(const QString &text) override
    {
        events << QStringLiteral("message: ") + text;
        // Finishing at once lets the controller carry on as if the user had dismissed the message;
        // otherwise the awaiting flow would hang.
        co_return;
    }
};

// The shape of a successful answer: data filled, the error null and no validation errors.
QJsonObject envelope(const QJsonValue &data)
{
    return {{QStringLiteral("data"), data}, {QStringLiteral("errorMessage"), QJsonValue::Null}, {QStringLiteral("validationErrors"), QJsonArray()}};
}

// The opposite shape: data null and a message for the user. The tests send it with a failing HTTP
// status such as 409 or 503.
QJsonObject refusal(const QString &message)
{
    return {{QStringLiteral("data"), QJsonValue::Null}, {QStringLiteral("errorMessage"), message}, {QStringLiteral("validationErrors"), QJsonArray()}};
}

// Just the reasons vary between tests; an empty list is what makes the controller skip the reason
// sheet.
QJsonObject masterData(const QStringList &reasons)
{
    QJsonArray list;
    for (const QString &reason : reasons)
        list.append(QJsonObject{{QStringLiteral("reason"), reason}, {QStringLiteral("language"), QStringLiteral("en")}});
    return {{QStringLiteral("deleteAfterDays"), 30},
            {QStringLiteral("deletionReasons"), list},
            {QStringLiteral("hasDeletionRequest"), false},
            {QStringLiteral("enableUserDeletionRequest"), true},
            {QStringLiteral("willDeleteAt"), QString()}};
}

class DeleteAccountControllerTest : public SignedInServiceTest
{
protected:
    // The clock is a lambda that reads the fixture's member at the time of the call, so the
    // controller follows the test's time and not the machine's.
    std::unique_ptr<DeleteAccountController> makeController()
    {
        return std::make_unique<DeleteAccountController>(services(), makeLogger(QStringLiteral("SideMenuDrawer")), dialogs,
                                                         [this] { return now; });
    }

    void answerRequest(const QString &willDeleteAt)
    {
        service.onJson(QStringLiteral("POST"), kRequest, envelope(QJsonObject{{QStringLiteral("willDeleteAt"), willDeleteAt}}));
    }

    // Shared with the controller, so the test can still read the events while the controller uses
    // the same object.
    std::shared_ptr<RecordedDialogs> dialogs = std::make_shared<RecordedDialogs>();
    // Noon on 10 May 2030. The deletion dates in the answers count as future or as reached in
    // relation to this moment.
    QDateTime now = QDateTime(QDate(2030, 5, 10), QTime(12, 0), QTimeZone::utc());
};

} // namespace

TEST_F(DeleteAccountControllerTest, WithoutReasonsContinueSendsTheRequestAtOnceAndTheDateIsStored)
{
    service.onJson(QStringLiteral("GET"), kMasterData, envelope(masterData({})));
    // 9 June is 30 days after the test clock, so the date lies ahead and the user gets the message
    // instead of being signed out.
    answerRequest(QStringLiteral("2030-06-09 09:00:00"));
    const auto controller = makeController();
    EXPECT_EQ(controller->stateName(), QStringLiteral("DeleteAccountInitialState"));

    // This one call covers both steps: with no reasons to choose from, the POST follows the GET
    // without another call from the test.
    await(controller->getMasterData());

    const auto requests = service.requestsTo(QStringLiteral("POST"), kRequest);
    ASSERT_EQ(requests.size(), 1u);
    // The field is sent even without a choice, as an empty string.
    EXPECT_EQ(requests[0].json().toObject(), (QJsonObject{{QStringLiteral("reason"), QString()}}));
    EXPECT_EQ(requests[0].header(QStringLiteral("authorization")), QStringLiteral("Bearer ") + kToken);
    // The model keeps the service's text unchanged; the message shows its own form of the date, so
    // just its beginning is compared below.
    EXPECT_EQ(model->willDeleteAt(), QStringLiteral("2030-06-09 09:00:00"));
    ASSERT_EQ(dialogs->events.size(), 2);
    EXPECT_EQ(dialogs->events[0], QStringLiteral("close"));
    EXPECT_TRUE(dialogs->events[1].startsWith(QStringLiteral("message: Your account will be deleted on "))) << dialogs->events[1].toStdString();
    EXPECT_TRUE(controller->isDeletionRequested());
    EXPECT_FALSE(controller->state()->loading());
}

TEST_F(DeleteAccountControllerTest, WithReasonsOneMustBeChosenBeforeTheRequestGoes)
{
    service.onJson(QStringLiteral("GET"), kMasterData, envelope(masterData({QStringLiteral("Too many apps"), QStringLiteral("لم أعد أعمل هنا")})));
    answerRequest(QStringLiteral("2030-06-09 09:00:00"));
    const auto controller = makeController();

    await(controller->getMasterData());
    // The first dialog closes before the reason sheet opens, so the two are not stacked.
    EXPECT_EQ(dialogs->events, (QStringList{QStringLiteral("close"), QStringLiteral("open reasons")}));
    ASSERT_TRUE(controller->isMasterDataLoaded());
    auto *loaded = qobject_cast<DeleteAccountMasterDataLoadedState *>(controller->state());
    EXPECT_EQ(loaded->reasons(), (QStringList{QStringLiteral("Too many apps"), QStringLiteral("لم أعد أعمل هنا")}));
    // -1 stands for no choice yet, since 0 is already the first reason.
    EXPECT_EQ(loaded->selectedReason(), -1);

    // Without a choice the controller stops at a toast and nothing reaches the service.
    await(controller->requestUserDeletion());
    EXPECT_EQ(presenter.toasts, QStringList{AppLocalizations::text(QStringLiteral("select_account_delete_reason"))});
    EXPECT_TRUE(service.requestsTo(QStringLiteral("POST"), kRequest).empty());

    // The same state object is used as before the refused attempt, which works because that
    // attempt did not replace it. Index 1 picks the second reason, and its text, not its index, is
    // sent.
    loaded->setSelectedReason(1);
    await(controller->requestUserDeletion());
    const auto requests = service.requestsTo(QStringLiteral("POST"), kRequest);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].json().toObject().value(QStringLiteral("reason")).toString(), QStringLiteral("لم أعد أعمل هنا"));
    EXPECT_TRUE(controller->isDeletionRequested());
}

TEST_F(DeleteAccountControllerTest, FailuresShowWhyAndChangeNothing)
{
    const auto controller = makeController();
    // A refused master-data call shows its text in the dialog; a later success replaces the state and its error.
    service.onJson(QStringLiteral("GET"), kMasterData, refusal(QStringLiteral("Deletion is closed for maintenance")), 503);
    await(controller->getMasterData());
    EXPECT_EQ(controller->stateName(), QStringLiteral("DeleteAccountInitialState"));
    EXPECT_EQ(controller->state()->errorText(), QStringLiteral("Deletion is closed for maintenance"));
    EXPECT_FALSE(controller->state()->loading());
    // No close is recorded, so the dialog stays open to show the error text.
    EXPECT_TRUE(dialogs->events.isEmpty());

    // Registering the same method and path again replaces the 503 answer for the next call.
    service.onJson(QStringLiteral("GET"), kMasterData, envelope(masterData({QStringLiteral("Too many apps")})));
    await(controller->getMasterData());
    EXPECT_TRUE(controller->state()->errorText().isEmpty());

    // A refused request is told as a toast; nothing is stored and the state stays.
    qobject_cast<DeleteAccountMasterDataLoadedState *>(controller->state())->setSelectedReason(0);
    service.onJson(QStringLiteral("POST"), kRequest, refusal(QStringLiteral("A request is already pending")), 409);
    // The successful load above recorded its own dialog events; they are cleared so that the check
    // below sees just what the refused request does.
    dialogs->events.clear();
    await(controller->requestUserDeletion());
    EXPECT_EQ(presenter.toasts, QStringList{QStringLiteral("A request is already pending")});
    EXPECT_TRUE(model->willDeleteAt().isEmpty());
    EXPECT_TRUE(controller->isMasterDataLoaded());
    EXPECT_TRUE(dialogs->events.isEmpty());

    // A dropped connection is the policy's: the no-connection pop-up, and the state as it was.
    FakeService::Fault dropped;
    dropped.dropConnection = true;
    service.fault(QStringLiteral("POST"), kRequest, dropped);
    // The chosen reason is still in the loaded state after the refusal, so the request can be
    // repeated without choosing again.
    await(controller->requestUserDeletion());
    EXPECT_EQ(presenter.noInternetPopups.size(), 1u);
    EXPECT_TRUE(controller->isMasterDataLoaded());
    EXPECT_FALSE(controller->state()->loading());
}

TEST_F(DeleteAccountControllerTest, AnUnreadableDateInTheAnswerIsReportedAndNotStored)
{
    service.onJson(QStringLiteral("GET"), kMasterData, envelope(masterData({})));
    // The call succeeds over HTTP, but its date text cannot be read as a date.
    answerRequest(QStringLiteral("next month"));
    const auto controller = makeController();

    await(controller->getMasterData());

    ASSERT_EQ(presenter.errorDialogs.size(), 1u);
    // The raw text goes into the details, so the report shows what the service sent.
    EXPECT_TRUE(presenter.errorDialogs[0].details.contains(QStringLiteral("next month")));
    EXPECT_TRUE(model->willDeleteAt().isEmpty());
    // Not even a close is recorded: the date is read before the dialog closes, so a bad one leaves
    // the dialog open.
    EXPECT_TRUE(dialogs->events.isEmpty());
    EXPECT_TRUE(controller->isMasterDataLoaded());
}

TEST_F(DeleteAccountControllerTest, ADateAlreadyReachedSignsTheUserOutWithoutTheMessage)
{
    service.onJson(QStringLiteral("GET"), kMasterData, envelope(masterData({})));
    // The start of the very day the test clock stands at, so by noon the date has been reached.
    answerRequest(QStringLiteral("2030-05-10 00:00:00"));
    const auto controller = makeController();

    await(controller->getMasterData());

    EXPECT_EQ(presenter.accountDeletedDialogs.size(), 1);
    // Signing out is done by routing to the logout page, together with the account-deleted dialog.
    EXPECT_EQ(presenter.routes, QStringList{QStringLiteral("/logout")});
    EXPECT_EQ(dialogs->events, QStringList{QStringLiteral("close")});
    // The state does not move on to the requested one, as the user is leaving anyway.
    EXPECT_TRUE(controller->isMasterDataLoaded());
}

TEST_F(DeleteAccountControllerTest, CancellingRemovesTheStoredDateAndStartsOver)
{
    // Stored before the controller is made, because the controller takes its first state from the
    // model: with a date present it begins as already requested.
    await(model->updateWillDeleteAt(QStringLiteral("2030-06-09 09:00:00")));
    const auto controller = makeController();
    EXPECT_EQ(controller->stateName(), QStringLiteral("DeleteAccountDeletionRequestedState"));

    service.onJson(QStringLiteral("POST"), kCancel, refusal(QStringLiteral("Too late to cancel")), 422);
    await(controller->cancelUserDeletion());
    EXPECT_EQ(presenter.toasts, QStringList{QStringLiteral("Too late to cancel")});
    // A refused cancellation keeps the stored date, so the account still shows as due for
    // deletion.
    EXPECT_EQ(model->willDeleteAt(), QStringLiteral("2030-06-09 09:00:00"));
    EXPECT_TRUE(controller->isDeletionRequested());

    // A cancellation has nothing to return, so null data counts as success here.
    service.onJson(QStringLiteral("POST"), kCancel, envelope(QJsonValue::Null));
    await(controller->cancelUserDeletion());
    // Both attempts are counted, the refused one included.
    EXPECT_EQ(service.requestsTo(QStringLiteral("POST"), kCancel).size(), 2u);
    EXPECT_TRUE(model->willDeleteAt().isEmpty());
    EXPECT_EQ(dialogs->events, (QStringList{QStringLiteral("close"), QStringLiteral("message: ") + AppLocalizations::text(QStringLiteral("cancel_delete_success"))}));
    EXPECT_EQ(controller->stateName(), QStringLiteral("DeleteAccountInitialState"));
}
