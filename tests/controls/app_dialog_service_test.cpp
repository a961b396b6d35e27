/*
 * Checks the service that opens dialogs, sheets, pop-ups and toasts by reading the list models it
 * fills. Opening a surface adds a row at once and, for most calls here, returns a task; closing
 * the surface removes the row and completes the task with the value given, if any. Tests therefore
 * inspect the row first, close the surface, and await the task last, since awaiting an open one
 * would not end. Toasts live in a model of their own and leave by themselves after a time.
 */
#include "controls/app_dialog_service.h"

#include "app_router.h"
#include "configuration/app_policy_presenter.h"

#include "support/await.h"
#include "support/log_capture.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {

using Kind = AppSurfaceModel::Kind;

class AppDialogServiceTest : public ::testing::Test
{
protected:
    [[nodiscard]] QVariant surfaceData(int row, AppSurfaceModel::Role role) const
    {
        return m_service.surfaces()->data(m_service.surfaces()->index(row), role);
    }
    [[nodiscard]] QVariantMap options(int row) const { return surfaceData(row, AppSurfaceModel::OptionsRole).toMap(); }
    [[nodiscard]] int surfaceCount() const { return m_service.surfaces()->rowCount(); }

    AppDialogService m_service{nullptr};
    const QUrl m_content{QStringLiteral("qrc:/Vendora/controls/OkCancelPopupWidget.qml")};
};

TEST_F(AppDialogServiceTest, AwaitedDialogAnswersTheValueItClosesWith)
{
    // The task is kept and not awaited yet: it completes only through the close below, while the
    // row is already there to inspect.
    auto answer = m_service.showDialog(m_content, {{QStringLiteral("title"), QStringLiteral("sure?")}});
    ASSERT_EQ(surfaceCount(), 1);
    EXPECT_EQ(surfaceData(0, AppSurfaceModel::KindRole).value<Kind>(), Kind::Dialog);
    EXPECT_EQ(options(0).value(QStringLiteral("properties")).toMap().value(QStringLiteral("title")), QStringLiteral("sure?"));

    m_service.closeTopmost(true);

    EXPECT_EQ(await(std::move(answer)), QVariant(true));
    EXPECT_EQ(surfaceCount(), 0);
}

TEST_F(AppDialogServiceTest, EachSurfaceGetsItsOwnResultAndCloseButtonsGiveNone)
{
    // The sheet takes row 0 and the landscape dialog row 1. They are closed from the top down but
    // awaited by name, so a result handed to the wrong task would show.
    auto sheet = m_service.showBottomSheetWithoutTitle(m_content);
    auto landscape = m_service.showLandscapeDialog(m_content, {}, QStringLiteral("contracting"), 700, 600);
    ASSERT_EQ(surfaceCount(), 2);
    // Read while both are open: the id names the surface itself, whereas a row number only tells
    // its present place.
    const int sheetId = surfaceData(0, AppSurfaceModel::SurfaceIdRole).toInt();

    m_service.closeTopmost(); // the × of the landscape dialog
    m_service.surfaces()->close(sheetId, QStringLiteral("picked"));

    // A close without a value gives an invalid QVariant, which the caller can tell from an answer
    // of false.
    EXPECT_FALSE(await(std::move(landscape)).isValid());
    EXPECT_EQ(await(std::move(sheet)), QVariant(QStringLiteral("picked")));
}

// The second sheet is opened with the defaults, white and draggable, and the first departs from
// both. Options not given, such as a title or a size, are left out of the map and not stored as
// empty values.
TEST_F(AppDialogServiceTest, SurfacesCarryTheirLooks)
{
    auto sheet = m_service.showBottomSheet(m_content, {}, QStringLiteral("customer"), Qt::yellow, false);
    auto untitled = m_service.showBottomSheetWithoutTitle(m_content);
    auto framed = m_service.showLandscapePopup(m_content);

    EXPECT_EQ(options(0).value(QStringLiteral("title")), QStringLiteral("customer"));
    EXPECT_EQ(options(0).value(QStringLiteral("background")).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(options(0).value(QStringLiteral("enableDrag")), false);
    EXPECT_FALSE(options(1).contains(QStringLiteral("title")));
    EXPECT_EQ(options(1).value(QStringLiteral("background")).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(options(1).value(QStringLiteral("enableDrag")), true);
    EXPECT_FALSE(options(2).contains(QStringLiteral("width")));
    EXPECT_FALSE(options(2).contains(QStringLiteral("height")));
}

TEST_F(AppDialogServiceTest, ErrorDialogCompletesWhenClosedAndShowsDetailsWithoutSecrets)
{
    // Must exist before the dialog opens, as the details are logged at that moment.
    LogCapture log;
    auto closed = m_service.showErrorDialog(QStringLiteral("need_technical_support"),
                                            QStringLiteral("401 for {\"password\": \"hunter2\"}\nat call()"));
    const QString details = options(0).value(QStringLiteral("details")).toString();
    // Both the dialog and the log must keep the useful part, the call site, and lose the
    // password's value.
    EXPECT_TRUE(details.contains(QStringLiteral("at call()")));
    EXPECT_FALSE(details.contains(QStringLiteral("hunter2")));
    EXPECT_TRUE(log.contains(QStringLiteral("at call()")));
    EXPECT_FALSE(log.contains(QStringLiteral("hunter2")));

    m_service.closeTopmost();
    await(std::move(closed));
    EXPECT_EQ(surfaceCount(), 0);
}

TEST_F(AppDialogServiceTest, ErrorDialogWithoutDetailsHasNoDetailsBoxAndLogsNothing)
{
    LogCapture log;
    auto closed = m_service.showErrorDialog(QStringLiteral("need_technical_support"));

    EXPECT_EQ(surfaceData(0, AppSurfaceModel::KindRole).value<Kind>(), Kind::ErrorDialog);
    EXPECT_FALSE(options(0).contains(QStringLiteral("details")));
    // With no details there is nothing to log, so the mere opening of the dialog leaves no line.
    EXPECT_TRUE(log.lines().isEmpty());
    m_service.closeTopmost();
}

TEST_F(AppDialogServiceTest, ThePresentersErrorShowsADetailsBoxOnlyForDetailsGiven)
{
    // Works on the same service, so its dialogs appear as rows in the fixture's model. The
    // presenter's interface says "no details" with an empty string, which must not turn into an
    // empty details box.
    AppPolicyPresenter presenter(m_service, AppRouter::instance());
    auto bare = presenter.showErrorDialog(QStringLiteral("Invalid amount"), QString());
    auto detailed = presenter.showErrorDialog(QStringLiteral("Invalid amount"), QStringLiteral("An amount entered is below zero."));
    ASSERT_EQ(surfaceCount(), 2);
    EXPECT_FALSE(options(0).contains(QStringLiteral("details")));
    EXPECT_EQ(options(1).value(QStringLiteral("details")), QStringLiteral("An amount entered is below zero."));
    m_service.closeTopmost();
    m_service.closeTopmost();
}

TEST_F(AppDialogServiceTest, NoInternetPopupOfTheErrorPolicyCannotBeTappedAwayAndShowsOnceAtATime)
{
    m_service.showNoInternetPopup();
    // The error policy's pop-up cannot be tapped away, while the kit's own entry opens one that
    // can.
    EXPECT_EQ(options(0).value(QStringLiteral("dismissible")), false);

    // Two calls that fail together, then the kit's own entry: still one pop-up.
    m_service.showNoInternetPopup();
    m_service.showNoInternetConnectionPopup();
    m_service.showNoInternetPopup();
    EXPECT_EQ(surfaceCount(), 1);

    // Once it is closed, the next failure shows it again.
    m_service.closeTopmost();
    m_service.showNoInternetPopup();
    // One row again, not zero: the guard against a second pop-up has to be lifted by the close, or
    // later failures would stay unseen.
    EXPECT_EQ(surfaceCount(), 1);
}

TEST_F(AppDialogServiceTest, NoInternetPopupOfTheKitReplacesOpenDialogsButNotSheets)
{
    auto sheet = m_service.showBottomSheetWithoutTitle(m_content);
    auto dialog = m_service.showDialog(m_content);

    m_service.showNoInternetConnectionPopup();

    // The replaced dialog must still complete, with no value, or whoever awaits it would hang.
    EXPECT_FALSE(await(std::move(dialog)).isValid());
    ASSERT_EQ(surfaceCount(), 2);
    // The sheet keeps row 0 and the pop-up comes above it as row 1, in the place the dialog had.
    EXPECT_EQ(surfaceData(0, AppSurfaceModel::KindRole).value<Kind>(), Kind::BottomSheet);
    EXPECT_EQ(surfaceData(1, AppSurfaceModel::KindRole).value<Kind>(), Kind::NoInternet);
    EXPECT_EQ(options(1).value(QStringLiteral("dismissible")), true);
    EXPECT_EQ(options(1).value(QStringLiteral("accentCloseIcon")), true);
}

TEST_F(AppDialogServiceTest, ToastsShowTheirKindAndGoAwayAfterTwoSeconds)
{
    EXPECT_EQ(AppToastModel::kDuration, std::chrono::milliseconds(2000));
    AppToastModel *toasts = m_service.toasts();
    m_service.showToast(QStringLiteral("text_copied"));
    m_service.showTopToast(AppToastModel::Kind::Error, QStringLiteral("item_not_found"));
    // The last argument replaces the default top offset, so this toast sits at 5 where the one
    // before it sits at 120.
    m_service.showTopToast(AppToastModel::Kind::Neutral, QStringLiteral("under_construction"), 5.0);

    ASSERT_EQ(toasts->rowCount(), 3);
    // The rows are read before the event loop runs again, so no toast has had the chance to leave
    // yet.
    const auto at = [toasts](int row, int role) { return toasts->data(toasts->index(row), role); };
    EXPECT_EQ(at(1, AppToastModel::ColorRole).value<QColor>(), QColor(0xF31717));
    EXPECT_EQ(at(1, AppToastModel::TopOffsetRole).toReal(), 120);
    EXPECT_TRUE(at(1, AppToastModel::IconRole).toString().endsWith(QStringLiteral("assets/error_toast_icon.svg")));
    EXPECT_EQ(at(2, AppToastModel::ColorRole).value<QColor>(), QColor(0x9E9E9E));
    EXPECT_EQ(at(2, AppToastModel::TopOffsetRole).toReal(), 5);

    EXPECT_FALSE(at(1, AppToastModel::LeavingRole).toBool());

    // Keeps the event loop running while it polls, which the toasts' timers need; the limit is far
    // above the 2000 ms a toast lasts, to leave room for slow machines.
    QTRY_COMPARE_WITH_TIMEOUT(toasts->rowCount(), 0, TestTime::limit(10000));
}

TEST_F(AppDialogServiceTest, ANewToastSendsAwayTheOneShownAtItsPlace)
{
    // A plain toast and a top toast have separate places. The third toast is plain, so it
    // displaces the first and leaves the error card alone.
    AppToastModel *toasts = m_service.toasts();
    m_service.showToast(QStringLiteral("item_added_successfully"));
    m_service.showTopToast(AppToastModel::Kind::Error, QStringLiteral("item_not_found"));
    m_service.showToast(QStringLiteral("text_copied"));
    const auto at = [toasts](int row, int role) { return toasts->data(toasts->index(row), role); };
    // A displaced toast is only marked as leaving at first and still has its row, hence three rows
    // here and two a little later.
    ASSERT_EQ(toasts->rowCount(), 3);
    EXPECT_TRUE(at(0, AppToastModel::LeavingRole).toBool()) << "the earlier plain toast makes way";
    EXPECT_FALSE(at(1, AppToastModel::LeavingRole).toBool()) << "a card at the top is elsewhere";
    // The 1500 ms passed in is less than the 2000 ms a toast normally lasts, so the first one has
    // to go early.
    QTRY_COMPARE_WITH_TIMEOUT(toasts->rowCount(), 2, TestTime::limit(1500));
    // With the first row gone the others move up: the error card is now row 0 and the new toast
    // row 1.
    EXPECT_EQ(at(1, AppToastModel::TextRole).toString(), QStringLiteral("text_copied"));
}

TEST(AppToastModel, KindsHaveTheirColoursAndIcons)
{
    using K = AppToastModel::Kind;
    EXPECT_EQ(AppToastModel::colorOf(K::Success), QColor(0x48A53A));
    EXPECT_TRUE(AppToastModel::iconOf(K::Success).endsWith(QStringLiteral("assets/success_toast_icon.svg")));
    // Neutral has no icon of its own and shares the error one; only the colour sets the two apart.
    EXPECT_TRUE(AppToastModel::iconOf(K::Neutral).endsWith(QStringLiteral("assets/error_toast_icon.svg")));
}

TEST_F(AppDialogServiceTest, CopyPutsTheTextOnTheClipboardAndSaysSo)
{
    // The copy is confirmed by one toast, so the user sees that it worked.
    m_service.copyToClipboard(QStringLiteral("stack trace"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("stack trace"));
    EXPECT_EQ(m_service.toasts()->rowCount(), 1);
}

} // namespace
