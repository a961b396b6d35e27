/*
 * Exercises the logic behind the selectors without a window: ordering, filtering, choosing,
 * shortcut keys, paging and the delay before a search. State objects are built directly and driven
 * through the calls a view would make, with signal spies and recorded callbacks showing what comes
 * out. The paging tests use coroutines that answer after a few milliseconds, so overlapping
 * requests really occur. Timing matters in the search tests, where a report that should not come
 * is ruled out by waiting longer than the typing pause.
 */
#include "controls/generic_item_selector_widget_state.h"
#include "controls/item_selector_widget_state.h"
#include "controls/paged_item_selector_state.h"
#include "controls/paging_controller.h"
#include "controls/selector_shortcuts.h"

#include "support/await.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QSignalSpy>
#include <QTest>

namespace {

QVariantMap lookup(const QString &id, const QString &title)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("title"), title}};
}

QStringList titles(const QVariantList &entries)
{
    QStringList list;
    // titleOf takes plain strings as well as maps with a title, so this helper serves both kinds
    // of entry.
    for (const QVariant &entry : entries)
        list << GenericItemSelectorWidgetState::titleOf(entry);
    return list;
}

const QVariantList kCityLookups{lookup(QStringLiteral("1"), QStringLiteral("Riyadh")), lookup(QStringLiteral("2"), QStringLiteral("Jeddah")),
                           lookup(QStringLiteral("3"), QStringLiteral("Dammam")), lookup(QStringLiteral("4"), QStringLiteral("Madinah"))};

} // namespace

TEST(GenericItemSelector, SelectedEntriesComeFirstAndStayFirstThroughSearches)
{
    // The selection is given as Madinah, Jeddah but shown as Jeddah, Madinah: chosen entries move
    // to the front in the order of the list, not in the order of the selection.
    GenericItemSelectorWidgetState state({kCityLookups, {kCityLookups[3], kCityLookups[1]}, true, false, {}, {}});
    EXPECT_EQ(titles(state.filteredItems()),
              (QStringList{QStringLiteral("Jeddah"), QStringLiteral("Madinah"), QStringLiteral("Riyadh"), QStringLiteral("Dammam")}));

    const struct
    {
        // The search ignores case and outer blanks. "AD" is found in Madinah and Riyadh but not in
        // Jeddah, "  dd " counts as "dd", and blanks alone show the whole list again.
        QString search;
        QStringList shown;
    } cases[] = {
        {QStringLiteral("AD"), {QStringLiteral("Madinah"), QStringLiteral("Riyadh")}},
        {QStringLiteral("  dd "), {QStringLiteral("Jeddah")}},
        {QStringLiteral("   "), {QStringLiteral("Jeddah"), QStringLiteral("Madinah"), QStringLiteral("Riyadh"), QStringLiteral("Dammam")}},
        {QStringLiteral("x"), {}},
    };
    for (const auto &test : cases) {
        // The same state runs through all the cases, so a search must start from the full list:
        // Jeddah is not among the results of "AD" and yet has to appear for "dd".
        state.onFilterUpdate(test.search);
        EXPECT_EQ(titles(state.filteredItems()), test.shown) << test.search.toStdString();
    }
}

TEST(GenericItemSelector, ChoosingHandsBackExactlyThatEntry)
{
    GenericItemSelectorWidgetState state({kCityLookups, {kCityLookups[0], kCityLookups[1]}, false, true, {}, {}});
    QSignalSpy closing(&state, &GenericItemSelectorWidgetState::closeRequested);
    EXPECT_FALSE(state.result());
    // Two entries were selected before. A tap replaces them both and asks for the dialog to close,
    // so the result holds just the tapped entry.
    state.onTapSingle(kCityLookups[2]);
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(state.result(), QVariantList{kCityLookups[2]});
    EXPECT_TRUE(state.isSelected(lookup(QStringLiteral("3"), QStringLiteral("Dammam")))); // equal by content
    EXPECT_FALSE(state.isSelected(kCityLookups[0]));

    // Plain strings work as entries too, and the selected "a" moves ahead of "b".
    GenericItemSelectorWidgetState texts({{QStringLiteral("b"), QStringLiteral("a")}, {QStringLiteral("a")}, false, false, {}, {}});
    EXPECT_EQ(titles(texts.filteredItems()), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_FALSE(GenericItemSelectorWidgetState({{}, {}, true, true, {}, {}}).hasItems());

    // The list heights depend on the height passed in and on the two flags. For 800 the minimum is
    // 0 with false and true, and 200 with both true. The maximum is 440 with false and true, and
    // 640 with true and false.
    EXPECT_DOUBLE_EQ(state.listMinimumHeight(800), 0); // not searchable
    EXPECT_DOUBLE_EQ(state.listMaximumHeight(800), 440);
    EXPECT_DOUBLE_EQ(GenericItemSelectorWidgetState({kCityLookups, {}, true, true, {}, {}}).listMinimumHeight(800), 200);
    EXPECT_DOUBLE_EQ(GenericItemSelectorWidgetState({kCityLookups, {}, true, false, {}, {}}).listMaximumHeight(800), 640);
}

TEST(PlainItemSelector, SelectedTextFirstHeightsAndCancel)
{
    const QStringList three{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // An index of -1 means no selection: the order stays as given and a cancel leaves the result
    // empty.
    ItemSelectorWidgetState none(three, -1);
    EXPECT_EQ(none.displayItems(), three);
    EXPECT_EQ(none.boxHeight(), 290);
    none.cancel();
    EXPECT_FALSE(none.result());

    ItemSelectorWidgetState third(three, 2);
    // The chosen text at index 2 moves to the front and the others keep their order. A cancel then
    // hands back that opening text and not an empty result.
    EXPECT_EQ(third.displayItems(), (QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}));
    third.cancel();
    EXPECT_EQ(third.result(), QStringLiteral("c"));

    ItemSelectorWidgetState two({QStringLiteral("x"), QStringLiteral("y")}, 0);
    // The box height follows the number of entries: 160 for two, 290 for three.
    EXPECT_EQ(two.boxHeight(), 160);
    two.choose(QStringLiteral("y"));
    EXPECT_EQ(two.result(), QStringLiteral("y"));
}

TEST(SelectorShortcuts, AltSMovesToTheSearchBoxAndAltShiftSToTheFirstRow)
{
    using Target = SelectorShortcuts::Target;
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        // Auto-repeat from a held key is ignored, so Alt+S moves the focus once per press.
        bool repeat;
        Target target;
    } cases[] = {
        {Qt::Key_S, Qt::AltModifier, false, Target::SearchBox},
        {Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier, false, Target::FirstRow},
        {Qt::Key_S, Qt::NoModifier, false, Target::None},
        {Qt::Key_S, Qt::ShiftModifier, false, Target::None},
        {Qt::Key_S, Qt::AltModifier, true, Target::None},
        {Qt::Key_A, Qt::AltModifier, false, Target::None},
    };
    for (const auto &test : cases)
        EXPECT_EQ(SelectorShortcuts::targetOf(test.key, int(test.modifiers), test.repeat), test.target) << test.key;
}

TEST(SelectorShortcuts, ArrowsAndTabStepThroughTheRows)
{
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        // +1 goes to the next row, -1 to the previous one, and 0 leaves the key alone. Shift+Tab
        // is listed as both Backtab and Tab with Shift, and the keypad modifier must not matter,
        // because some platforms set it on the arrow keys. Alt or Ctrl turns the key into
        // something else.
        int step;
    } cases[] = {
        {Qt::Key_Down, Qt::NoModifier, 1},     {Qt::Key_Tab, Qt::NoModifier, 1},       {Qt::Key_Up, Qt::NoModifier, -1},
        {Qt::Key_Backtab, Qt::ShiftModifier, -1}, {Qt::Key_Tab, Qt::ShiftModifier, -1}, {Qt::Key_Down, Qt::KeypadModifier, 1},
        {Qt::Key_Down, Qt::AltModifier, 0},    {Qt::Key_Tab, Qt::ControlModifier, 0},  {Qt::Key_Return, Qt::NoModifier, 0},
    };
    for (const auto &test : cases)
        EXPECT_EQ(SelectorShortcuts::rowStep(test.key, int(test.modifiers)), test.step) << test.key << " " << int(test.modifiers);
}

namespace {

// Pages of 20 names out of `total`, keyed by offset.
QCoro::Task<PagingController::Page> namesPage(int offset, int total)
{
    // Suspending here leaves a moment in which a second request or a refresh can overtake this
    // page.
    co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    PagingController::Page page;
    for (int index = offset; index < std::min(total, offset + 20); ++index)
        page.items << QStringLiteral("Name %1").arg(index);
    // A full page is taken to mean that more may follow. Of 45 names, the pages at 0 and 20 are
    // full and the one at 40 holds 5 and ends the list. A total of 40 would cost one more request,
    // answered by an empty page.
    if (page.items.size() == 20)
        page.nextPageKey = offset + 20;
    co_return page;
}

PagingController::PageRequestListener namesUpTo(int total, QStringList *asked = nullptr)
{
    // The offset is noted when the page is requested, before it arrives, so ignored requests leave
    // no trace in the list. The list must outlive the listener, which keeps just a pointer to it.
    return [total, asked](int offset) {
        if (asked)
            *asked << QString::number(offset);
        return namesPage(offset, total);
    };
}

// One call of a selector's searchCallback, kept so that the tests can check the number, order and
// content of the reports.
struct SearchCall
{
    QString text;
    QVariantMap filters;
};

} // namespace

TEST(PagingController, PagesLoadToTheEndAndARefreshDropsAPageStillOnItsWay)
{
    PagingController paging(0);
    QStringList asked;
    paging.setPageRequestListener(namesUpTo(45, &asked));
    paging.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return paging.status() == PagingController::Status::Ongoing; }, TestTime::limit(5000)));
    paging.loadMore();
    paging.loadMore(); // already on its way
    ASSERT_TRUE(QTest::qWaitFor([&] { return paging.rowCount() == 40; }, TestTime::limit(5000)));
    paging.loadMore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return paging.status() == PagingController::Status::Completed; }, TestTime::limit(5000)));
    EXPECT_EQ(paging.rowCount(), 45);
    // Offset 20 appears once although loadMore() was called twice in a row: the second call was
    // ignored while the first was pending.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("40")}));

    // Starts a load with the old listener and replaces the listener at once. The second refresh
    // must discard whatever the first one still has on its way.
    paging.refresh();
    paging.loadMore();
    paging.setPageRequestListener(namesUpTo(3));
    paging.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return paging.status() == PagingController::Status::Completed; }, TestTime::limit(5000)));
    // Pages take 5 ms, so a late one from the old listener would have arrived within these 30 ms
    // and pushed the count above 3.
    QTest::qWait(30);
    EXPECT_EQ(paging.rowCount(), 3);

    paging.setPageRequestListener([](int) -> QCoro::Task<PagingController::Page> {
        // The co_return after the throw is never reached, but it makes the lambda a coroutine, so
        // the exception travels through the task and not straight out of the call.
        throw std::runtime_error("store closed");
        co_return {};
    });
    paging.refresh();
    // No wait is needed: the coroutine throws before it suspends, so the failure is known when
    // refresh() returns.
    EXPECT_EQ(paging.status(), PagingController::Status::FirstPageError);
    EXPECT_EQ(paging.errorText(), QStringLiteral("store closed"));
}

TEST(PagedItemSelector, TypingIsReportedOnceAfterThePauseAndClearingAtOnce)
{
    std::vector<SearchCall> calls;
    PagedItemSelector selector;
    selector.searchCallback = [&](const QString &text, const QVariantMap &filters) { calls.push_back({text, filters}); };
    // The definition starts as a date with the value "given", so the checks at the end can tell
    // what the form takes from it and what from the values applied later.
    selector.filters = {{QStringLiteral("phone"), QStringLiteral("Phone"), QStringLiteral("given"), FilterType::Date}};
    PagedItemSelectorState state(selector);

    // Each new text comes 100 ms after the last and restarts the pause, so none of the four has
    // been reported when the loop ends.
    for (const QString &text : {QStringLiteral("a"), QStringLiteral("am"), QStringLiteral("ama"), QStringLiteral("amal")}) {
        state.setSearchText(text);
        QTest::qWait(100);
    }
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calls.empty(); }, TestTime::limit(1500)));
    // Waits on past the first report to show that the three shorter texts were dropped and not
    // merely delayed.
    QTest::qWait(900);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, QStringLiteral("amal"));

    state.setSearchText(QStringLiteral("   "));
    // Blanks do not count as a search text, yet they are still reported after the pause, exactly
    // as typed.
    EXPECT_FALSE(state.hasSearchText());
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.size() == 2; }, TestTime::limit(1500)));
    EXPECT_EQ(calls[1].text, QStringLiteral("   "));

    // Applying filter values reports at once, with no typing pause, so the third call is there on
    // the next line.
    state.applyFilterValues({{QStringLiteral("phone"), QStringLiteral("0100")}});
    ASSERT_EQ(calls.size(), 3u);
    state.setSearchText(QStringLiteral("x"));
    // Clearing also reports at once. It empties the text, keeps the filters already applied, and
    // cancels the pending report of "x", which would otherwise make a fifth call.
    state.clear();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].text, QString());
    EXPECT_EQ(calls[3].filters, (QVariantMap{{QStringLiteral("phone"), QStringLiteral("0100")}}));
    QTest::qWait(900);
    EXPECT_EQ(calls.size(), 4u); // the pending report went with the clear

    const QList<FilterDefinition> form = state.filterForm();
    ASSERT_EQ(form.size(), 1);
    EXPECT_EQ(form[0].value, QStringLiteral("0100")); // the form opens on the values handed over
    // The field comes back as text although it was defined as a date.
    EXPECT_EQ(form[0].type, FilterType::Text);
}

TEST(PagedItemSelector, SelectionIsToldByEqualityAndATapClosesWithThatEntry)
{
    PagedItemSelector selector;
    selector.itemEquality = [](const QVariant &a, const QVariant &b) { return a.toMap().value("id") == b.toMap().value("id"); };
    selector.selection = {lookup(QStringLiteral("7"), QStringLiteral("Old name"))};
    PagedItemSelectorState state(selector);
    // The equality function looks at the id alone, so the changed title does not matter.
    EXPECT_TRUE(state.isSelected(lookup(QStringLiteral("7"), QStringLiteral("New name"))));
    EXPECT_FALSE(state.hasFilters());
    QSignalSpy closing(&state, &PagedItemSelectorState::closeRequested);
    state.onTapSingle(lookup(QStringLiteral("8"), QStringLiteral("Other")));
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(state.result(), QVariantList{lookup(QStringLiteral("8"), QStringLiteral("Other"))});
    // The tap on 8 replaced the opening selection, so 7 no longer counts as selected.
    EXPECT_FALSE(state.isSelected(lookup(QStringLiteral("7"), QString())));
}

// Rows still shown for an earlier text (the search waits for a pause in the typing) are not taken:
// the cashier's Enter or tap counts only on the rows of the text as typed.
TEST(PagedItemSelector, ARowShownForAnEarlierTextIsNotTaken)
{
    std::vector<SearchCall> calls;
    PagedItemSelector selector;
    selector.searchCallback = [&](const QString &text, const QVariantMap &filters) { calls.push_back({text, filters}); };
    PagedItemSelectorState state(selector);
    QSignalSpy closing(&state, &PagedItemSelectorState::closeRequested);

    state.setSearchText(QStringLiteral("Ali H"));
    // The new text has not been reported yet, so the rows on screen still belong to the earlier
    // one. Until that changes a tap neither closes the selector nor sets a result.
    EXPECT_FALSE(state.rowsAnswerSearch());
    state.onTapSingle(lookup(QStringLiteral("1"), QStringLiteral("Alaa Mahmoud")));
    EXPECT_EQ(closing.count(), 0);
    EXPECT_FALSE(state.result().has_value());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !calls.empty(); }, TestTime::limit(2000)));
    // The state turns once the search has been reported to the callback, which in this test does
    // nothing but record it.
    EXPECT_TRUE(state.rowsAnswerSearch());
    state.onTapSingle(lookup(QStringLiteral("2"), QStringLiteral("Ali Hassan")));
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(state.result(), QVariantList{lookup(QStringLiteral("2"), QStringLiteral("Ali Hassan"))});
}
