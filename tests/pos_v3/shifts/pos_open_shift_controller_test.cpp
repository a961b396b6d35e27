/*
 * Exercises the opening of a till shift through POSOpenShiftController against a fake service.
 * Each test builds its controller with makeController, which also loads the profiles, then mostly
 * picks a profile and awaits openShift. Results are read from several sides: the requests the
 * service received, the shifts it holds, the shift stored on the till, the toasts and the state of
 * each download step. The fixture's objects are shared by the controllers made within one test, so
 * recorded requests are cleared just before the part being measured.
 */
#include "pos_v3/shifts/pos_open_shift_controller.h"

#include "shift_test_fixture.h"
#include "support/test_time.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;

namespace {

const QString kProfiles = QStringLiteral("GET /api/pos/profiles");
// Method, a space and the path: the form in which requestedPaths() lists requests, so whole lists
// can be compared in order.
const QString kOpen = QStringLiteral("POST /api/pos/shifts/open");
const QString kItems = QStringLiteral("GET /api/pos/masterdata/items");
const QString kPrices = QStringLiteral("GET /api/pos/masterdata/item-prices");
const QString kProfileData = QStringLiteral("GET /api/pos/masterdata");
const QString kCustomers = QStringLiteral("GET /api/pos/masterdata/customers");

class POSOpenShiftControllerTest : public ShiftTest
{
protected:
    // The profiles have been loaded, or have failed to load, by the time the controller is
    // returned. The renderer check is a parameter so that a test can play a machine without one.
    std::unique_ptr<POSOpenShiftController> makeController(POSOpenShiftController::RendererCheck renderer = kRenderer)
    {
        // The last argument is a coroutine that returns a fixed text without waiting for anything,
        // so it adds no delay to an opening.
        auto controller = std::make_unique<POSOpenShiftController>(
            services(), manager.get(), std::move(renderer), []() -> QCoro::Task<QString> { co_return QStringLiteral("DEVICE-1"); });
        // Each message the opening shows, in order.
        QObject::connect(controller.get(), &POSOpenShiftController::changed, controller.get(), [this, c = controller.get()] {
            // The signal can repeat while the text stays the same, so a text equal to the last one
            // is skipped: A, A, B is kept as A, B.
            if (!c->message().isEmpty() && (messages.isEmpty() || messages.back() != c->message()))
                messages << c->message();
        });
        await(controller->getProfiles());
        return controller;
    }

    static void choose(POSOpenShiftController &controller, const QString &profileId)
    {
        controller.profileSelector()->applyChoice({QVariantMap{{QStringLiteral("id"), profileId}, {QStringLiteral("title"), profileId}}});
    }

    // The index must lie within openingAmounts() and the entry must be a POSShiftAmount, as the
    // cast's result is dereferenced. The tests choose a profile first, which fills the list.
    static POSShiftAmount &amount(POSOpenShiftController &controller, int index)
    {
        return *qobject_cast<POSShiftAmount *>(controller.openingAmounts().at(index));
    }

    // Static, so that it can serve as the default argument of makeController.
    static inline const POSOpenShiftController::RendererCheck kRenderer = [] { return std::optional<QString>(QStringLiteral("/opt/renderer")); };
    QStringList messages;
};

TEST_F(POSOpenShiftControllerTest, TheEntriesAreCheckedBeforeAnythingIsSent)
{
    // Without a profile the cash value is not applied. An empty error means that validate()
    // accepts the entries.
    struct Case
    {
        const char *name;
        std::optional<QString> profile;
        double cash;
        std::optional<QString> error;
    };
    // Negative infinity marks an amount field with no number in it. Zero cannot do that, because a
    // till may start empty: 0 passes validate() while this value gives "Invalid amount".
    const double emptied = -std::numeric_limits<double>::infinity();
    for (const Case &c : {Case{"no profile chosen", std::nullopt, 0, QStringLiteral("Select a profile first")},
                          Case{"an emptied amount", QStringLiteral("MAIN-TILL"), emptied, QStringLiteral("Invalid amount")},
                          Case{"all amounts 0", QStringLiteral("MAIN-TILL"), 0, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        // A fresh controller for each case, so no choice or amount carries over from the one
        // before.
        const auto controller = makeController();
        if (c.profile) {
            choose(*controller, *c.profile);
            amount(*controller, 0).setOpeningAmount(c.cash);
        }
        EXPECT_EQ(controller->validate(), c.error);
    }

    const auto controller = makeController();
    // Drops the profile request made by makeController; an empty list below then means that
    // openShift() sent nothing.
    service.clearRequests();
    EXPECT_FALSE(await(controller->openShift()));
    EXPECT_EQ(presenter.toasts, QStringList{QStringLiteral("Select a profile first")});
    EXPECT_TRUE(service.requests().empty());
    // The entries are checked before the renderer too, so a refused entry leaves even that first
    // step untouched.
    EXPECT_EQ(controller->rendererStep()->state(), MasterDataStep::State::NotStarted);
}

TEST_F(POSOpenShiftControllerTest, OpensTheShiftThenDownloadsTheMasterDataInOrderAndCloses)
{
    const auto controller = makeController();
    ASSERT_EQ(controller->state()->stateName(), QStringLiteral("POSProfilesSuccessState"));
    choose(*controller, QStringLiteral("MAIN-TILL"));
    ASSERT_EQ(controller->openingAmounts().size(), 2);
    amount(*controller, 0).setOpeningAmount(150.5);
    service.clearRequests();
    messages.clear();
    // Attached before the opening starts, so that a signal sent too early would be counted as
    // well.
    QSignalSpy finished(controller.get(), &POSOpenShiftController::finished);

    ASSERT_TRUE(await(controller->openShift()));

    // A path requested more than once keeps its first place, so the list compares the order in
    // which the downloads began.
    QStringList paths = requestedPaths();
    paths.removeDuplicates();
    EXPECT_EQ(paths, (QStringList{kOpen, kItems, kPrices, kProfileData, kCustomers}));
    const QJsonObject opening = shifts.shifts().at(0).opening;
    EXPECT_EQ(opening[QStringLiteral("profileId")], QStringLiteral("MAIN-TILL"));
    // A missing key or index would read as 0 here and fail the comparison.
    EXPECT_EQ(opening[QStringLiteral("openingAmounts")][0][QStringLiteral("amount")].toDouble(), 150.5);
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Opening the shift..."), QStringLiteral("Loading the master data...")}));
    EXPECT_FALSE(controller->isLoading());

    const std::optional<POSOpenShift> stored = storedShift();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->openShiftId, shifts.shifts().at(0).id);
    // 150.5 has an exact binary form, so plain equality is enough after the trip through JSON and
    // storage.
    EXPECT_EQ(stored->profile.shiftAmounts.at(0)->openingAmount(), 150.5);
    EXPECT_EQ(model.browserExecPath(), QStringLiteral("/opt/renderer"));
    for (MasterDataStep *step : {controller->rendererStep(), controller->masterData()->itemStep(), controller->masterData()->customerStep()}) {
        EXPECT_EQ(step->state(), MasterDataStep::State::Completed) << step->title().toStdString();
        EXPECT_EQ(step->progress(), 1.0) << step->title().toStdString();
    }
    // The shift event may come after openShift() has returned, hence the wait. The whole list is
    // then compared, which also catches a second event.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shiftEvents.empty(); }, TestTime::limit(1000)));
    EXPECT_EQ(shiftEvents, std::vector<bool>{true});
    // The signal must still be outstanding here: wait() counts just what arrives after it is
    // called, so an earlier one would make the next line time out.
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(finished.wait(TestTime::limit(2000)));
    EXPECT_TRUE(presenter.toasts.isEmpty());
}

// The cashier leaves while the service opens the shift: the till keeps the shift the service opened,
// so the next visit goes on with it instead of opening a second one.
TEST_F(POSOpenShiftControllerTest, AShiftOpenedAsTheScreenGoesIsKept)
{
    auto controller = makeController();
    choose(*controller, QStringLiteral("MAIN-TILL"));
    // No status, just a delay: the service still opens the shift, but answers late enough for the
    // controller to be destroyed in between.
    service.fault("POST", "/api/pos/shifts/open", FakeService::Fault{std::nullopt, std::chrono::milliseconds(TestTime::limit(500))});
    auto opening = controller->openShift();
    // Destroying the controller before the request has arrived would leave no opened shift to
    // keep.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.requestsTo("POST", "/api/pos/shifts/open").empty(); }, TestTime::limit(5000)));
    controller.reset();
    // The task outlives its controller and still has to finish; it reports false although the
    // shift is stored.
    EXPECT_FALSE(await(std::move(opening)));

    ASSERT_EQ(shifts.shifts().size(), 1U);
    const std::optional<POSOpenShift> stored = storedShift();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->openShiftId, shifts.shifts().at(0).id);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shiftEvents == std::vector<bool>{true}; }, TestTime::limit(1000)));
}

TEST_F(POSOpenShiftControllerTest, AFailedDownloadIsReportedAndTheRetryGoesOnWithTheSameShift)
{
    const auto controller = makeController();
    choose(*controller, QStringLiteral("MAIN-TILL"));
    FakeService::Fault broken;
    broken.status = 503;
    service.fault(QStringLiteral("GET"), QStringLiteral("/api/pos/masterdata/item-prices"), broken);

    EXPECT_FALSE(await(controller->openShift()));

    // One failed step does not hold back the others: the prices fail, yet the profile step
    // completes.
    EXPECT_EQ(controller->masterData()->itemPriceStep()->state(), MasterDataStep::State::Failed);
    EXPECT_EQ(controller->masterData()->profileStep()->state(), MasterDataStep::State::Completed);
    ASSERT_EQ(presenter.toasts.size(), 1);
    EXPECT_EQ(presenter.toasts[0], controller->masterData()->itemPriceStep()->errorText());
    // The download failed but the opening did not, so the shift is already stored. The retry
    // relies on this to skip the open request.
    EXPECT_TRUE(storedShift());
    EXPECT_TRUE(controller->isShiftOpened());
    EXPECT_FALSE(controller->isLoading());

    service.clearFaults();
    service.clearRequests();
    EXPECT_TRUE(await(controller->openShift()));
    // Still 1 after two calls of openShift(): the second went straight to the downloads.
    EXPECT_EQ(shifts.openRequests(), 1);
    EXPECT_EQ(shifts.shifts().size(), 1u);
    EXPECT_FALSE(requestedPaths().contains(kOpen));
    EXPECT_EQ(controller->masterData()->customerStep()->state(), MasterDataStep::State::Completed);
    EXPECT_EQ(storedShift()->openShiftId, shifts.shifts().at(0).id);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shiftEvents.empty(); }, TestTime::limit(5000)));
    EXPECT_EQ(shiftEvents, std::vector<bool>{true});
}

TEST_F(POSOpenShiftControllerTest, NothingIsStoredWhenTheServiceRefusesOrTheRendererIsMissing)
{
    {
        SCOPED_TRACE("renderer missing");
        // An empty optional says that no renderer was found. That is settled before the open
        // request, so no shift is left open at the service.
        const auto controller = makeController([] { return std::optional<QString>(); });
        choose(*controller, QStringLiteral("MAIN-TILL"));
        service.clearRequests();
        EXPECT_FALSE(await(controller->openShift()));
        EXPECT_TRUE(service.requests().empty());
        EXPECT_EQ(controller->rendererStep()->state(), MasterDataStep::State::Failed);
        EXPECT_FALSE(controller->rendererStep()->errorText().isEmpty());
    }
    {
        SCOPED_TRACE("opening refused");
        shifts.refuseOpening(QStringLiteral("The profile is closed for the day"));
        const auto controller = makeController();
        choose(*controller, QStringLiteral("MAIN-TILL"));
        service.clearRequests();
        EXPECT_FALSE(await(controller->openShift()));
        EXPECT_EQ(requestedPaths(), QStringList{kOpen});
        // The presenter serves both blocks, so this exact list also shows that the missing
        // renderer raised no toast.
        EXPECT_EQ(presenter.toasts, QStringList{QStringLiteral("The profile is closed for the day")});
        // The download steps do not exist until a shift has been opened.
        EXPECT_EQ(controller->masterData(), nullptr);
        EXPECT_FALSE(controller->isLoading());
    }
    EXPECT_FALSE(storedShift());
    // Lets queued events run, so that a late shift event would show up in the check below.
    QTest::qWait(10);
    EXPECT_TRUE(shiftEvents.empty());
}

TEST_F(POSOpenShiftControllerTest, ProfilesThatCannotBeLoadedShowTheErrorUntilARetryLoadsThem)
{
    FakeService::Fault down;
    down.status = 500;
    // Set before the controller is made, because makeController already asks for the profiles.
    service.fault(QStringLiteral("GET"), QStringLiteral("/api/pos/profiles"), down);
    const auto controller = makeController();
    // A failed load stays in the initial state; the error text alone tells it from a controller
    // that has not loaded yet.
    EXPECT_EQ(controller->state()->stateName(), QStringLiteral("POSOpenShiftInitialState"));
    EXPECT_FALSE(controller->error().isEmpty());

    service.clearFaults();
    await(controller->getProfiles());
    EXPECT_EQ(controller->state()->stateName(), QStringLiteral("POSProfilesSuccessState"));
    EXPECT_TRUE(controller->error().isEmpty());
    EXPECT_EQ(controller->profileSelector()->items().size(), 1);

    // No profiles offered: the check always fails.
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/pos/profiles"),
                   QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("profiles"), QJsonArray{}}}}});
    const auto empty = makeController();
    EXPECT_TRUE(empty->profileSelector()->items().isEmpty());
    EXPECT_EQ(empty->validate(), QStringLiteral("Select a profile first"));
}

} // namespace
