/*
 * Walks the shift screens in the app's real window, from a feature button on the home to the
 * closed shift, using taps and key presses and capturing pictures on the way. Each round opens a
 * shift, closes it and must end at homeDepth, because the next round starts from there in another
 * language or window size. Page depth tells where the walk stands: one above home for opening and
 * sales, two for closing, three for a method's amounts. Screens, focus and answers arrive
 * asynchronously, so most steps poll for a condition before the next input is sent.
 */
#include "pos_v3/shifts/pos_close_shift_controller.h"
#include "pos_v3/shifts/pos_open_shift_controller.h"

#include "app_router.h"
#include "pos_routes.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "pos_v3/managers/pos_shift_navigation.h"
#include "shift_ledger.h"
#include "string_extensions.h"
#include "support/await.h"
#include "support/root_session.h"
#include "support/test_time.h"

#include <QTest>

namespace {

// The shift screens in the app's root, reached from the home's feature buttons.
class ShiftScreensScreenshot : public RootSessionTest
{
protected:
    // The base sets up first, then the routes and the ledger are installed on the same fake
    // service. A failed ASSERT here keeps the test body from running and prints the reason left in
    // error.
    void SetUp() override
    {
        RootSessionTest::SetUp();
        QString error;
        ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
        ASSERT_TRUE(shifts.install(service, &error)) << error.toStdString();
    }

    // Polls until an object of type T is alive and returns the first one. On a timeout the result
    // is null, so callers assert it before use. value(0) gives null for an empty list, where at(0)
    // would not be allowed.
    template<typename T>
    T *waitFor()
    {
        T *found = nullptr;
        (void)QTest::qWaitFor([&] { return (found = alive<T>().value(0)) != nullptr; }, TestTime::limit(10000));
        return found;
    }

    // The visible item of that name in the window's item tree.
    QQuickItem *find(const QString &name) const
    {
        // Depth first, parent before children, and the first match wins. isVisible() is false for
        // an item inside a hidden parent, so a page that is hidden behind the current one does not
        // supply a match. A std::function is used because the lambda calls itself.
        std::function<QQuickItem *(QQuickItem *)> visit = [&](QQuickItem *item) -> QQuickItem * {
            if (item->objectName() == name && item->isVisible())
                return item;
            for (QQuickItem *child : item->childItems()) {
                if (QQuickItem *found = visit(child))
                    return found;
            }
            return nullptr;
        };
        return visit(m_window->contentItem());
    }

    // 1000 x 720 gives landscape and 420 x 820 portrait; a square would count as portrait.
    static QString nameOf(QSize size) { return size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait"); }

    // The page's first card starts below the app bar and its top edge shows against the white page.
    void expectCardClearOfTheBar(const QString &name) const
    {
        QQuickItem *card = find(name);
        ASSERT_NE(card, nullptr) << name.toStdString();
        // The bar is taken from the page's header property, so the current page has to have one.
        const QQuickItem *bar = currentPage()->property("header").value<QQuickItem *>();
        // Card and bar have different parents, so both are mapped to scene coordinates before they
        // are compared.
        const QRectF rect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        EXPECT_GE(rect.top(), bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height())).bottom()) << name.toStdString();
        // Scene coordinates are used below as pixel positions, which matches the picture at a
        // device pixel ratio of 1.
        const QImage picture = m_window->grabWindow();
        const int x = qRound(rect.center().x());
        const int top = qRound(rect.top());
        // With the card's top at 80, rows 79 and 75 are compared in its middle column. They differ
        // when an edge or shadow is drawn just above the card, and are equal on plain page
        // background.
        EXPECT_NE(picture.pixelColor(x, top - 1), picture.pixelColor(x, top - 5)) << name.toStdString();
    }

    // Lives as long as the test, so its shifts add up over the rounds and are counted relative to
    // the start of a round.
    ShiftLedger shifts;
};

TEST_F(ShiftScreensScreenshot, AFeatureButtonOpensTheShiftThroughItsStepsAndTheShiftCloses)
{
    ASSERT_NE(showRoot(), nullptr);
    HomeScreenController *home = signIn();
    ASSERT_NE(home, nullptr);
    // The depth of the home page is measured rather than assumed; the later depths are offsets
    // from it.
    const int homeDepth = depth();
    for (const QSize size : {QSize(1000, 720), QSize(420, 820)}) {
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("ar")}) {
            SCOPED_TRACE((nameOf(size) + QLatin1Char(' ') + language).toStdString());
            service.clearFaults();
            // In the third round this is 2, and exactly 3 is expected after the opening and its
            // retry.
            const std::size_t opened = shifts.shifts().size();
            m_window->resize(size);
            AppLocalizations::instance().setCurrentLanguage(language);

            home->modules()->featuresOf(QStringLiteral("Vendora"))->activate(0);
            POSOpenShiftController *opening = waitFor<POSOpenShiftController>();
            ASSERT_NE(opening, nullptr);
            // The screen exists before its profiles have arrived, and the choice below takes the
            // first item, so the list must be filled by then.
            ASSERT_TRUE(QTest::qWaitFor([&] { return opening->profileSelector()->items().size() == 1; }, TestTime::limit(5000)));
            ASSERT_TRUE(settlesAt(homeDepth + 1));
            // Items get active focus while their window is active, so the key presses below depend
            // on this.
            ASSERT_TRUE(Screenshots::activate(*m_window));
            // The picker's keyboard handling is walked through in one of the four rounds; the
            // others go straight to the choice.
            if (size.width() > size.height() && language == QStringLiteral("en")) {
                // Keyboard: focus starts on the profile picker, Enter opens it, Escape closes only it.
                const QPointer<QQuickItem> picker = find(QStringLiteral("profileSelector"));
                ASSERT_NE(picker, nullptr);
                // isAncestorOf() is false for the item itself and for null, so the focus has to
                // sit on something inside the picker. The QPointer turns null if the item is
                // destroyed while polling.
                ASSERT_TRUE(QTest::qWaitFor([&] { return picker && picker->isAncestorOf(m_window->activeFocusItem()); }, TestTime::limit(2000)))
                    << (m_window->activeFocusItem() ? m_window->activeFocusItem()->metaObject()->className() : "none");
                // Its mark shows, as on any control the keyboard starts at.
                EXPECT_TRUE(m_window->activeFocusItem()->property("visualFocus").toBool());
                QTest::keyClick(m_window, Qt::Key_Return);
                // The picker must be open and hold the focus before Escape is sent, or the key
                // would go to the page behind it.
                ASSERT_TRUE(surfacesHoldFocus(1));
                QTest::keyClick(m_window, Qt::Key_Escape);
                ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(2000)));
                // The focus comes back to the picker once the closed picker is gone.
                ASSERT_TRUE(QTest::qWaitFor([&] { return picker && picker->isAncestorOf(m_window->activeFocusItem()); }, TestTime::limit(5000)));
                // Escape has neither left the opening page nor chosen a profile.
                EXPECT_EQ(depth(), homeDepth + 1);
                EXPECT_FALSE(opening->profileSelector()->hasSelection());
            }
            opening->profileSelector()->applyChoice({opening->profileSelector()->items().front()});
            // The amount fields appear as a result of the choice, so they are waited for before
            // one is looked up and dereferenced.
            ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("openingAmount_Cash")) != nullptr; }, TestTime::limit(2000)));

            // Keyboard: the amounts take typed numbers and Tab reaches the button.
            const QPointer<QQuickItem> cash = find(QStringLiteral("openingAmount_Cash"))->property("field").value<QQuickItem *>();
            ASSERT_NE(cash, nullptr);
            cash->forceActiveFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return cash && cash->hasActiveFocus(); }, TestTime::limit(2000)));
            // Sent key by key, so halfway texts such as "250." must be accepted too. The exact
            // result also shows that nothing which stood in the field before is left in the value.
            for (const char typed : {'2', '5', '0', '.', '5'})
                QTest::keyClick(m_window, typed);
            EXPECT_DOUBLE_EQ(qobject_cast<POSShiftAmount *>(opening->openingAmounts().at(0))->openingAmount(), 250.5);
            QTest::keyClick(m_window, Qt::Key_Tab);
            QTest::keyClick(m_window, Qt::Key_Tab);
            QQuickItem *start = find(QStringLiteral("startShiftButton"));
            ASSERT_NE(start, nullptr);
            // Two Tabs from the first amount must land inside the button, neither before nor past
            // it.
            EXPECT_TRUE(start->isAncestorOf(m_window->activeFocusItem()));
            capture(QStringLiteral("open_shift_profile_") + nameOf(size));
            expectCardClearOfTheBar(QStringLiteral("profileCard"));

            FakeService::Fault broken;
            broken.status = 500;
            // Breaks a download and not the opening: the service opens the shift, and the failure
            // shows on the price step.
            service.fault(QStringLiteral("GET"), QStringLiteral("/api/pos/masterdata/item-prices"), broken);
            opening->startButton()->tap();
            // masterData() is null until the shift is opened, so it is tested before its step is
            // read.
            ASSERT_TRUE(QTest::qWaitFor([&] { return opening->masterData() && opening->masterData()->itemPriceStep()->state() == MasterDataStep::State::Failed; }, TestTime::limit(10000)));
            // Gives the failed step time to be drawn before the picture is taken.
            QTest::qWait(200);
            capture(QStringLiteral("open_shift_failed_step_") + nameOf(size));
            // The step fails before the button is ready again; the retry taps it once it is back
            // to Idle.
            ASSERT_TRUE(QTest::qWaitFor([&] { return opening->startButton()->state() == AppRoundedLoadingButtonController::ButtonState::Idle; }, TestTime::limit(5000)));

            // The retry goes on with the shift the service opened, and the screen closes.
            service.clearFaults();
            opening->startButton()->tap();
            // The controller is gone after this, so the opening pointer must not be used any
            // further in this round.
            ASSERT_TRUE(QTest::qWaitFor([&] { return alive<POSOpenShiftController>().isEmpty(); }, TestTime::limit(10000)));
            EXPECT_EQ(shifts.shifts().size(), opened + 1);
            // Closing works on the session, which may be set after the opening screen has gone.
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_state->posSessionManager()->session() != nullptr; }, TestTime::limit(5000)));
            // Same depth as the opening screen had: the sales screen has taken its place rather
            // than been put on top of it.
            ASSERT_TRUE(settlesAt(homeDepth + 1));

            // The sales screen's close-shift button.
            QCoro::Task<> closingFromSales = POSShiftNavigation::closeShiftOfSession();
            // The task started above ends after the shift is closed, so it is kept and awaited at
            // the end of the round. Awaiting it here would wait for a close that nobody has asked
            // for yet.
            POSCloseShiftController *closing = waitFor<POSCloseShiftController>();
            ASSERT_NE(closing, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return closing->amounts().size() == 2; }, TestTime::limit(5000)));
            ASSERT_TRUE(settlesAt(homeDepth + 2));
            // The shift was opened with 250.5 in cash, so 245 leaves it 5.50 short, the figure in
            // the warning set further down.
            qobject_cast<POSShiftAmount *>(closing->amounts().at(0))->setClosingAmount(245);
            capture(QStringLiteral("close_shift_") + nameOf(size));
            expectCardClearOfTheBar(QStringLiteral("closingAmountsCard"));

            // Enter on a method's row opens its amounts; Escape comes back to that row.
            const QPointer<QQuickItem> row =
                find(QStringLiteral("closingAmount_") + closing->amounts().at(1)->property("id").toString())->property("tile").value<QQuickItem *>();
            ASSERT_NE(row, nullptr);
            // The Tab reason marks the focus as coming from the keyboard, which is what turns
            // visualFocus on. A plain forceActiveFocus() would not show the mark.
            row->forceActiveFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return row && row->hasActiveFocus(); }, TestTime::limit(2000)));
            QTest::keyClick(m_window, Qt::Key_Return);
            // The amounts open as a page of their own, one deeper, and not as a surface over the
            // closing page.
            ASSERT_TRUE(settlesAt(homeDepth + 3));
            ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("countedAmount")) != nullptr; }, TestTime::limit(2000)));
            // The item is dereferenced without a null test, which relies on the wait just above
            // having found it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("countedAmount"))->isAncestorOf(m_window->activeFocusItem()); }, TestTime::limit(5000)));
            capture(QStringLiteral("close_shift_amounts_") + nameOf(size));
            QTest::keyClick(m_window, Qt::Key_Escape);
            ASSERT_TRUE(settlesAt(homeDepth + 2));
            // The closing page stayed alive underneath, so the same row is expected back with both
            // the focus and its keyboard mark.
            EXPECT_TRUE(QTest::qWaitFor([&] { return row && row->hasActiveFocus() && row->property("visualFocus").toBool(); }, TestTime::limit(5000)))
                << (m_window->activeFocusItem() ? m_window->activeFocusItem()->metaObject()->className() : "none");

            // The service's warning stays until "ok", which Tab reaches and Enter presses; then the screen closes.
            shifts.warnOnClose(QStringLiteral("The counted cash is 5.50 short of the expected amount."));
            closing->closeButton()->tap();
            ASSERT_TRUE(surfacesHoldFocus(1));
            capture(QStringLiteral("close_shift_warning_") + nameOf(size));
            // The service has already taken the close, but the screen may not go while the warning
            // is unread.
            EXPECT_FALSE(alive<POSCloseShiftController>().isEmpty());
            QTest::keyClick(m_window, Qt::Key_Tab);
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->activeFocusItem() && m_window->activeFocusItem()->objectName() == QStringLiteral("warningOk"); }, TestTime::limit(2000)));
            QTest::keyClick(m_window, Qt::Key_Return);
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(5000)));
            ASSERT_TRUE(QTest::qWaitFor([&] { return alive<POSCloseShiftController>().isEmpty(); }, TestTime::limit(10000)));
            EXPECT_TRUE(shifts.shifts().back().closing.has_value());
            // The screen the closing was asked from goes too.
            await(std::move(closingFromSales));
            // Back on the home page, where the next size or language starts.
            ASSERT_TRUE(settlesAt(homeDepth));
        }
    }
}

// The service closed the shift but the answer was cut, so the till still holds it open. The next
// close is refused as already closed; the cashier is asked, with the service's reason, whether this
// till closes the shift. The keyboard starts on keeping it open, which Enter and Escape both do;
// Tab and Enter close it. A question that turned moot goes by itself.
TEST_F(ShiftScreensScreenshot, ARefusalAfterALostCloseIsSettledByTheCashierFromTheKeyboard)
{
    ASSERT_NE(showRoot(QSize(1000, 720)), nullptr);
    HomeScreenController *home = signIn();
    ASSERT_NE(home, nullptr);
    const int homeDepth = depth();
    // The two languages also end differently: in English the cashier confirms by keyboard, in
    // Arabic the shift is closed from elsewhere while the question is up.
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        SCOPED_TRACE(language.toStdString());
        AppLocalizations::instance().setCurrentLanguage(language);
        home->modules()->featuresOf(QStringLiteral("Vendora"))->activate(0);
        POSOpenShiftController *opening = waitFor<POSOpenShiftController>();
        ASSERT_NE(opening, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return opening->profileSelector()->items().size() == 1; }, TestTime::limit(5000)));
        opening->profileSelector()->applyChoice({opening->profileSelector()->items().front()});
        // No amounts are typed here; opening with amounts left at 0 is accepted.
        opening->startButton()->tap();
        ASSERT_TRUE(QTest::qWaitFor([&] { return alive<POSOpenShiftController>().isEmpty(); }, TestTime::limit(10000)));
        ASSERT_TRUE(settlesAt(homeDepth + 1));
        // Taken from the service's ledger, to close this same shift on the till without its screen
        // in the Arabic round.
        const QString shiftId = shifts.shifts().back().id;

        QCoro::Task<> closingFromSales = POSShiftNavigation::closeShiftOfSession();
        POSCloseShiftController *closing = waitFor<POSCloseShiftController>();
        ASSERT_NE(closing, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return closing->amounts().size() == 2; }, TestTime::limit(5000)));
        ASSERT_TRUE(settlesAt(homeDepth + 2));
        ASSERT_TRUE(Screenshots::activate(*m_window));
        FakeService::Fault cut;
        cut.dropConnection = true;
        // The pattern covers the close path whatever the shift's id is. The service handles the
        // request and then drops the connection, so no answer gets back.
        service.fault(QStringLiteral("POST"), QStringLiteral("/api/pos/shifts/*"), cut);
        closing->closeButton()->tap();
        ASSERT_TRUE(QTest::qWaitFor([&] { return closing->message() == AppLocalizations::text(QStringLiteral("close_shift_answer_lost")); },
                                    TestTime::limit(10000)));
        // Confirms the split the rest depends on: the service has the closing while the till has
        // only learned that the answer was lost.
        ASSERT_TRUE(shifts.shifts().back().closing.has_value());
        // The next close has to get a real answer, the refusal, instead of another dropped
        // connection.
        service.clearFaults();
        // Brings the question up and waits until the focus is on the answer that keeps the shift
        // open. An ASSERT in a lambda leaves just the lambda, so each call is wrapped in
        // ASSERT_NO_FATAL_FAILURE to end the test as well.
        const auto asked = [&] {
            ASSERT_TRUE(QTest::qWaitFor([&] { return closing->closeButton()->state() == AppRoundedLoadingButtonController::ButtonState::Idle; },
                                        TestTime::limit(5000)));
            closing->closeButton()->tap();
            ASSERT_TRUE(surfacesHoldFocus(1));
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->activeFocusItem() && m_window->activeFocusItem()->objectName() == QStringLiteral("cancelButton"); },
                                        TestTime::limit(2000)));
        };
        // Built after the language is set, so the expected sentence is in the round's language
        // around the service's own reason.
        const QString keptOpen = POSTexts::text(QStringLiteral("shift_kept_open"), {StringExtensions::isolated(QStringLiteral("The shift is already closed"))});

        // Enter on the answer the keyboard starts at keeps the shift open, and the screen says so.
        ASSERT_NO_FATAL_FAILURE(asked());
        capture(QStringLiteral("close_after_lost_answer"));
        QTest::keyClick(m_window, Qt::Key_Return);
        // The surface closing and the message changing are polled together, so their order does
        // not matter.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0 && closing->message() == keptOpen; }, TestTime::limit(5000)));
        capture(QStringLiteral("close_after_lost_answer_kept_open"));
        // A kept-open shift keeps its session, which is what allows the question to be asked again
        // below.
        EXPECT_TRUE(m_state->posSessionManager()->session());

        if (language == QStringLiteral("en")) {
            // Escape keeps it open too; Tab reaches closing it on this till, which Enter does.
            ASSERT_NO_FATAL_FAILURE(asked());
            QTest::keyClick(m_window, Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(5000)));
            EXPECT_TRUE(m_state->posSessionManager()->session());
            ASSERT_NO_FATAL_FAILURE(asked());
            const auto onConfirm = [&] { return m_window->activeFocusItem() && m_window->activeFocusItem()->objectName() == QStringLiteral("confirmButton"); };
            // The dialog's exact Tab order is left open: pressing stops as soon as the confirm
            // button has focus and gives up after four. If it comes right after the cancel button,
            // one Tab is sent.
            for (int tabs = 0; tabs < 4 && !onConfirm(); ++tabs)
                QTest::keyClick(m_window, Qt::Key_Tab);
            ASSERT_TRUE(onConfirm());
            QTest::keyClick(m_window, Qt::Key_Return);
        } else {
            // Closed another way while it is asked, the question is moot and goes by itself.
            ASSERT_NO_FATAL_FAILURE(asked());
            // Goes through the session manager while the question is still showing, and no key is
            // pressed; the question has to notice the change itself.
            await(m_state->posSessionManager()->sender()->closeShiftOnTill(shiftId));
        }
        // Both endings meet here and must leave the same result: no question, no closing screen,
        // no session.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(5000)));
        // Closed on this till as a taken close closes it: the screen, and the sales screen it was asked from, go.
        ASSERT_TRUE(QTest::qWaitFor([&] { return alive<POSCloseShiftController>().isEmpty(); }, TestTime::limit(10000)));
        await(std::move(closingFromSales));
        ASSERT_TRUE(settlesAt(homeDepth));
        EXPECT_EQ(m_state->posSessionManager()->session(), nullptr);
        // Nothing was sold between opening and closing, so the closing the service recorded counts
        // no transactions.
        EXPECT_EQ(shifts.shifts().back().closing->value(QStringLiteral("transactionsCount")).toInt(), 0);
    }
}

} // namespace
