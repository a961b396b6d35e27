/*
 * Drives the selectors and the filter form inside a real window, taking pictures and checking what
 * clicks, keys and typing hand back. The fixture supplies customers page by page: the selector's
 * search callback stores the text and refreshes the paging controller, whose listener then reads
 * that text for the next request. A test typically shows a scene, starts a selector as a task,
 * waits for a named item to appear, acts on it, and awaits the task for the answer. The task has
 * to finish before the locals captured by its callbacks go out of scope. Parameters run the tests
 * in English and Arabic.
 */
#include "controls/app_dialog_service.h"
#include "controls/app_generic_item_selector.h"
#include "controls/app_item_selector.h"
#include "controls/app_keyboard_navigation.h"
#include "controls/paged_item_selector.h"
#include "pos_v3/components/pos_selector_controller.h"
#include "pos_v3/components/generic_filter_screen_state.h"
#include "support/await.h"
#include "support/scene_window.h"
#include "support/test_time.h"

#include <QCoroTimer>
#include <QTemporaryDir>

namespace {

QVariantMap customer(int index)
{
    // The six names repeat with a running number, which makes titles distinct: customer(7) has id
    // "7", title "Basel Khoury 8" and phone "+20105551007".
    static const QStringList names{QStringLiteral("Amal Haddad"), QStringLiteral("Basel Khoury"), QStringLiteral("Dina Mansour"),
                                   QStringLiteral("Fadi Nasser"), QStringLiteral("Hala Saleh"), QStringLiteral("Karim Haddad")};
    return {{QStringLiteral("id"), QString::number(index)},
            {QStringLiteral("title"), names.at(index % names.size()) + QStringLiteral(" %1").arg(index + 1)},
            {QStringLiteral("phone"), QStringLiteral("+2010555%1").arg(1000 + index)}};
}

// The paged selector, the item selectors and the filter form as a cashier sees them: a dialog on
// a landscape till, a bottom sheet on a portrait one, in English and Arabic.
class SelectorScreenshot : public ::testing::TestWithParam<const char *>
{
protected:
    // Loaded once for the suite; SetUp then just switches the language.
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }
    void SetUp() override
    {
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
        // The selector takes its leading view as a URL, so the QML has to exist as a file. It is
        // flushed and closed when SetUp returns, before a test can load it.
        QFile avatar(m_views.filePath(QStringLiteral("Avatar.qml")));
        ASSERT_TRUE(avatar.open(QIODevice::WriteOnly));
        avatar.write("import Vendora\nCustomerListItemPhotoWidget { property var entry; title: entry.title }\n");
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT leaves its dialog open, so dialogs are closed here
        // and not just at the end of the test body.
        m_dialogs.surfaces()->closeDialogs();
        // The localizations object is shared by the whole process, so an Arabic run would
        // otherwise leak into the tests after it.
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    }

    // 45 customers by pages of 20, searched by name.
    static QCoro::Task<PagingController::Page> customerPage(int offset, QString search)
    {
        // The delay makes pages arrive later, as from a real source. Because the coroutine
        // suspends here, the search text is a parameter by value: a reference could dangle or
        // change before the loop reads it.
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        QVariantList matching;
        for (int index = 0; index < 45; ++index) {
            const QVariantMap entry = customer(index);
            if (entry.value(QStringLiteral("title")).toString().contains(search.trimmed(), Qt::CaseInsensitive))
                matching << entry;
        }
        // An empty next key marks the last page. With no search, offsets 0 and 20 lead to keys 20
        // and 40, and offset 40 returns 5 entries with no key, as 60 is past 45. mid() simply
        // returns fewer entries near the end.
        PagingController::Page page{matching.mid(offset, 20), std::nullopt};
        if (offset + 20 < matching.size())
            page.nextPageKey = offset + 20;
        co_return page;
    }

    void setUpPaging()
    {
        // m_search is read when a page is requested, not when the listener is set, so a refresh
        // after a search uses the new text without a new listener.
        m_paging.setPageRequestListener([this](int offset) { return customerPage(offset, m_search); });
    }

    PagedItemSelector selector(bool popup)
    {
        // The selector points at m_paging and its callbacks capture this, so it must not outlive
        // the fixture.
        PagedItemSelector selector;
        selector.pagingController = &m_paging;
        // One text and one date field. Their keys turn up as the object names of the form's
        // fields, such as filter_phone, and as the keys of the values handed to searchCallback.
        selector.filters = {{QStringLiteral("phone"), AppLocalizations::text(QStringLiteral("search")), QString(), FilterType::Text},
                            {QStringLiteral("since"), QStringLiteral("Since"), QString(), FilterType::Date}};
        // Entries are compared by id alone, so a customer whose title has changed still counts as
        // the same one.
        selector.itemEquality = [](const QVariant &a, const QVariant &b) { return a.toMap().value("id") == b.toMap().value("id"); };
        selector.entryTitle = [](const QVariant &entry) { return entry.toMap().value(QStringLiteral("title")).toString(); };
        selector.entrySubtitle = [](const QVariant &entry) -> std::optional<QString> { return entry.toMap().value(QStringLiteral("phone")).toString(); };
        selector.leadingView = QUrl::fromLocalFile(m_views.filePath(QStringLiteral("Avatar.qml")));
        selector.searchCallback = [this](const QString &text, const QVariantMap &filters) {
            // The text has to be stored before refresh(), because the listener reads m_search as
            // soon as the first page is requested.
            m_search = text;
            m_filters = filters;
            m_paging.refresh();
        };
        // Starts with customer(1) chosen, which lets a dismissal be told apart from handing back
        // the opening selection.
        selector.selection = {customer(1)};
        selector.showInPopup = popup;
        return selector;
    }

    QQuickWindow *showScene(QSize size)
    {
        return m_scene.show(QStringLiteral("Label { anchors.centerIn: parent; text: \"Till 3\"; font.pixelSize: 40; color: AppTheme.grey }"), size);
    }

    // Declared first and so destroyed last: the directory with Avatar.qml outlives the scene that
    // loads from it.
    QTemporaryDir m_views;
    AppDialogService m_dialogs{nullptr};
    SceneWindow m_scene;
    // The first page key is 0, which customerPage takes as an offset.
    PagingController m_paging{0};
    // The text last reported by searchCallback, shared with the page listener.
    QString m_search;
    // The filter values last reported by searchCallback. Tests wait on it to learn that the form
    // was applied.
    QVariantMap m_filters;
};

} // namespace

// The keyboard rules run where each test has a display of its own.
class SelectorViews : public SelectorScreenshot
{
};

TEST_P(SelectorScreenshot, PagedSelectorAndItsFilterFormInALandscapePopup)
{
    ASSERT_TRUE(showScene(QSize(1280, 800)));
    setUpPaging();
    m_paging.refresh();
    // The task stays pending while the dialog is open, so the test can go on working with the
    // window and collect the answer at the end.
    auto shown = showPagedItemSelector(selector(true), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene.find(QStringLiteral("selectorList")) != nullptr; }, TestTime::limit(5000)));
    m_scene.capture(QStringLiteral("paged_selector_landscape"));

    m_scene.click(m_scene.find(QStringLiteral("filterButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene.find(QStringLiteral("filter_phone")) != nullptr; }, TestTime::limit(5000)));
    m_scene.capture(QStringLiteral("generic_filter_screen_popup"));
    m_scene.click(m_scene.find(QStringLiteral("doneButton")));
    // Applying the untouched form still reports the phone key. Checking for the key and not for a
    // value is enough to see that the callback ran.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_filters.contains(QStringLiteral("phone")); }, TestTime::limit(5000)));

    AppDialogService::current()->closeTopmost();
    // Closing without a choice gives an empty list, not the customer that was selected at the
    // start.
    EXPECT_EQ(await(std::move(shown)), QVariantList{}); // dismissed
}

TEST_P(SelectorViews, PagedSelectorKeysMoveTheFocusAndTypingSearchesAfterThePause)
{
    ASSERT_TRUE(showScene(QSize(1280, 800)));
    // Focus checks would race the window system if the window were not active yet.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_scene.window(), TestTime::limit(5000)));
    setUpPaging();
    m_paging.refresh();
    auto shown = showPagedItemSelector(selector(true), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene.find(QStringLiteral("selectorList")) != nullptr; }, TestTime::limit(5000)));
    // A QPointer turns null if the QML item is destroyed, so the later checks fail cleanly instead
    // of reading freed memory.
    const QPointer<QQuickItem> search = m_scene.find(QStringLiteral("selectorSearchField"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return search && search->hasActiveFocus(); }, TestTime::limit(5000))); // landscape: the cursor starts in the search field

    QTest::keyClick(m_scene.window(), Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier);
    ASSERT_TRUE(search);
    EXPECT_FALSE(search->hasActiveFocus());
    // The row is recognised by the class name because QQuickItemDelegate is a private Qt type.
    EXPECT_TRUE(m_scene.window()->activeFocusItem()->inherits("QQuickItemDelegate"));
    // visualFocus is set for focus gained by keyboard, not for focus in general, so this checks
    // how the focus arrived and not just where it is.
    EXPECT_TRUE(m_scene.window()->activeFocusItem()->property("visualFocus").toBool()) << "the row shows its mark";
    QTest::keyClick(m_scene.window(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(search && search->hasActiveFocus());

    m_scene.type(QStringLiteral("dina"));
    // Typing alone must not search yet: the callback waits for a pause, so m_search is still empty
    // right after the last key.
    EXPECT_TRUE(m_search.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_search == QStringLiteral("dina"); }, TestTime::limit(2000)));
    // "dina" matches every sixth customer regardless of case: indices 2, 8, 14, 20, 26, 32, 38 and
    // 44, which makes 8 rows and a single page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_paging.rowCount() == 8; }, TestTime::limit(5000)));

    // The filter form opens over the selector; Enter in a field applies it.
    m_scene.click(m_scene.find(QStringLiteral("filterButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene.find(QStringLiteral("filter_phone")) != nullptr; }, TestTime::limit(5000)));
    QQuickItem *phone = m_scene.find(QStringLiteral("filter_phone"));
    // The click is aimed 12 pixels above the item's bottom edge, not at its middle.
    QTest::mouseClick(m_scene.window(), Qt::LeftButton, {}, phone->mapToScene(QPointF(phone->width() / 2, phone->height() - 12)).toPoint());
    m_scene.type(QStringLiteral("0100"));
    QTest::keyClick(m_scene.window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_filters.value(QStringLiteral("phone")) == QStringLiteral("0100"); }, TestTime::limit(5000)));
    // Applying filters reports the current search text along with them, so the earlier search
    // survives.
    EXPECT_EQ(m_search, QStringLiteral("dina"));

    AppDialogService::current()->closeTopmost();
    // Awaited although the answer is not checked, so that the selector has finished before the
    // fixture is torn down.
    await(std::move(shown));
}

TEST_P(SelectorViews, GenericSelectorTakesTheCursorInLandscapeAndShowsItsNoResultView)
{
    QVariantList cities;
    for (const QString &city : {QStringLiteral("Riyadh"), QStringLiteral("Jeddah"), QStringLiteral("Dammam")})
        cities << QVariantMap{{QStringLiteral("id"), city.left(3)}, {QStringLiteral("title"), city}};
    ASSERT_TRUE(showScene(QSize(1280, 800)));
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_scene.window(), TestTime::limit(5000)));
    // Nothing is selected at the start, and the empty-result view is given as a QML URL with its
    // properties. The last flag asks for the pop-up form.
    AppGenericItemSelector::Options options{{}, true,
                                            {QUrl(QStringLiteral("qrc:/Vendora/pos_v3/components/POSEmptyWidget.qml")),
                                             {{QStringLiteral("title"), QStringLiteral("nothing")}}},
                                            true};
    auto shown = AppGenericItemSelector::show({}, cities, [](QVariantList) {}, options);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene.find(QStringLiteral("selectorList")) != nullptr; }, TestTime::limit(5000)));
    const QPointer<QQuickItem> search = m_scene.find(QStringLiteral("selectorSearchField"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return search && search->hasActiveFocus(); }, TestTime::limit(5000)));
    m_scene.type(QStringLiteral("DA"));
    const QQuickItem *list = m_scene.find(QStringLiteral("selectorList"));
    ASSERT_NE(list, nullptr);
    // "DA" is found without regard to case in Jeddah and Dammam but not in Riyadh. There is no
    // wait before the check, since this selector filters its own list at once and does not hold
    // back for a typing pause.
    EXPECT_EQ(list->property("count").toInt(), 2);
    m_scene.type(QStringLiteral("zz"));
    // With no match the list leaves the scene altogether, making room for the no-result view, so
    // it is looked up anew and not through the earlier pointer.
    EXPECT_EQ(m_scene.find(QStringLiteral("selectorList")), nullptr);
    AppDialogService::current()->closeTopmost();
    await(std::move(shown));
}

TEST_P(SelectorScreenshot, PagedSelectorInAPortraitSheetClosesWithTheTappedEntry)
{
    ASSERT_TRUE(showScene(QSize(480, 860)));
    setUpPaging();
    m_paging.refresh();
    auto shown = showPagedItemSelector(selector(false), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene.find(QStringLiteral("selectorList")) != nullptr; }, TestTime::limit(5000)));
    // In a portrait sheet the search field is present but does not take the cursor, unlike in the
    // landscape pop-up.
    EXPECT_FALSE(m_scene.find(QStringLiteral("selectorSearchField"))->hasActiveFocus());
    m_scene.capture(QStringLiteral("paged_selector_portrait"));

    QQuickItem *list = m_scene.find(QStringLiteral("selectorList"));
    QQuickItem *second = nullptr;
    // itemAtIndex gives null for a row that has no delegate at the moment, hence the check before
    // the click.
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, second), Q_ARG(int, 1));
    ASSERT_TRUE(second);
    // Clicks 20 pixels below the row's top edge, halfway across.
    QTest::mouseClick(m_scene.window(), Qt::LeftButton, {}, second->mapToScene(QPointF(second->width() / 2, 20)).toPoint());
    const QVariantList chosen = await(std::move(shown));
    ASSERT_EQ(chosen.size(), 1);
    // Row 1 is customer(1): the paged list keeps the loaded order and does not move the selection
    // to the top. It was also the opening selection, so tapping a row already chosen hands it back
    // and does not clear it.
    EXPECT_EQ(chosen.constFirst().toMap().value(QStringLiteral("id")), QStringLiteral("1"));
}

TEST_P(SelectorScreenshot, GenericSelectorShowsTheChosenFirstInADialogAndASheet)
{
    QVariantList cities;
    for (const QString &city : {QStringLiteral("Riyadh"), QStringLiteral("Jeddah"), QStringLiteral("Dammam"), QStringLiteral("Madinah"),
                                QStringLiteral("Tabuk"), QStringLiteral("Abha")})
        cities << QVariantMap{{QStringLiteral("id"), city.left(3)}, {QStringLiteral("title"), city}};
    // The scene is shown anew for each turn, because the window size and the popup flag have to go
    // together.
    for (const bool popup : {true, false}) {
        ASSERT_TRUE(showScene(popup ? QSize(1280, 800) : QSize(480, 860)));
        // The optional tells a callback that was never called from one called with an empty list.
        // It is captured by reference, so the task is awaited before this turn of the loop ends.
        std::optional<QVariantList> chosen;
        // Opens with Madinah chosen, the fourth city in the list, so the pictures show it moved to
        // the front.
        AppGenericItemSelector::Options options{{cities[3]}, true,
                                                {QUrl(QStringLiteral("qrc:/Vendora/pos_v3/components/POSEmptyWidget.qml")),
                                                 {{QStringLiteral("title"), AppLocalizations::text(QStringLiteral("no_results"))},
                                                  {QStringLiteral("image"), QUrl(QStringLiteral("qrc:/Vendora/assets/no_results_image.svg"))}}},
                                                popup};
        auto shown = AppGenericItemSelector::show({}, cities, [&](QVariantList list) { chosen = list; }, options);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene.find(QStringLiteral("selectorList")) != nullptr; }, TestTime::limit(5000)));
        m_scene.capture(popup ? QStringLiteral("generic_selector_landscape") : QStringLiteral("generic_selector_portrait"));

        AppDialogService::current()->closeTopmost();
        await(std::move(shown));
        EXPECT_FALSE(chosen); // dismissed: the callback is not called
    }
}

TEST_P(SelectorScreenshot, PlainSelectorCancelHandsBackTheOpeningChoice)
{
    ASSERT_TRUE(showScene(QSize(480, 860)));
    // The outer optional says whether the callback ran, the inner one whether it carried a text.
    std::optional<std::optional<QString>> answer;
    const QStringList sorts{QStringLiteral("Newest first"), QStringLiteral("Oldest first"), QStringLiteral("Highest total")};
    // The opening choice is given as an index: 2 stands for "Highest total", the text expected
    // after the cancel.
    auto shown = AppItemSelector::show(2, [&](std::optional<QString> text) { answer = text; }, sorts);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene.find(QStringLiteral("cancelButton")) != nullptr; }, TestTime::limit(5000)));
    m_scene.capture(QStringLiteral("item_selector_portrait"));
    QQuickItem *cancel = m_scene.find(QStringLiteral("cancelButton"));
    QTest::mouseClick(m_scene.window(), Qt::LeftButton, {}, cancel->mapToScene(QPointF(cancel->width() / 2, cancel->height() / 2)).toPoint());
    await(std::move(shown));
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, QStringLiteral("Highest total"));
}

TEST_P(SelectorViews, PlainSelectorIsWorkedFromTheKeyboard)
{
    QQuickWindow *window = m_scene.show(QStringLiteral("Button { objectName: \"opener\"; text: \"Sort\" }"), QSize(1280, 800));
    ASSERT_TRUE(window);
    AppKeyboardNavigation keyboard;
    keyboard.setWindow(window);
    const QPointer<QQuickItem> opener = m_scene.find(QStringLiteral("opener"));
    ASSERT_NE(opener, nullptr);
    // The tab reason makes this count as keyboard focus, so there is a marked starting point for
    // the focus to return to.
    opener->forceActiveFocus(Qt::TabFocusReason);
    std::optional<std::optional<QString>> answer;
    const QStringList sorts{QStringLiteral("Newest first"), QStringLiteral("Oldest first"), QStringLiteral("Highest total")};
    auto shown = AppItemSelector::show(0, [&](std::optional<QString> text) { answer = text; }, sorts);
    // Gives an empty text while the focus is missing or not on a row, so it can be polled before
    // the dialog has settled.
    const auto focusedText = [&] {
        QQuickItem *focused = window->activeFocusItem();
        return focused && focused->inherits("QQuickItemDelegate") ? focused->property("modelData").toString() : QString();
    };
    // The chosen sort comes first and has the keyboard, marked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedText() == sorts[0]; }, TestTime::limit(10000)));
    EXPECT_TRUE(keyboard.focusVisible());
    // Tab moves from the first row to the second, and Return then both chooses that row and closes
    // the selector.
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(focusedText(), sorts[1]);
    QTest::keyClick(window, Qt::Key_Return);
    await(std::move(shown));
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, sorts[1]);
    // The keyboard is back where it was, marked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->activeFocusItem() == opener; }, TestTime::limit(10000)))
        << (window->activeFocusItem() ? window->activeFocusItem()->metaObject()->className() : "nothing");
    // Returning the focus is not enough: the mark has to be visible again too, or a keyboard user
    // would lose their place.
    EXPECT_TRUE(keyboard.focusVisible());
}

TEST_P(SelectorScreenshot, FilterFormShowsDatesAndARefusal)
{
    ASSERT_TRUE(showScene(QSize(1280, 800)));
    int applied = 0;
    // The values are pairs in the order of the definitions below, so at(0) is the invoice number
    // and second its text. The number stays empty throughout this test, so the form is refused.
    auto refuseEmptyNumber = [](const GenericFilterScreenState::Values &values) {
        return values.at(0).second.isEmpty() ? ValidationResult{false, QStringLiteral("Enter an invoice number")} : ValidationResult{};
    };
    auto shown = GenericFilterScreenState::show({{QStringLiteral("number"), QStringLiteral("Invoice number"), QString(), FilterType::Text},
                                                 {QStringLiteral("from"), QStringLiteral("From"), QStringLiteral("2024-03-01 00:00:00.000"), FilterType::Date},
                                                 {QStringLiteral("to"), QStringLiteral("To"), QString(), FilterType::Date}},
                                                [&](const GenericFilterScreenState::Values &) { ++applied; }, refuseEmptyNumber, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene.find(QStringLiteral("doneButton")) != nullptr; }, TestTime::limit(5000)));
    m_scene.click(m_scene.find(QStringLiteral("doneButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene.find(QStringLiteral("validationMessage")) != nullptr; }, TestTime::limit(5000)));
    // A refusal shows the message in place of calling the apply callback, and the form stays open.
    EXPECT_EQ(applied, 0);
    m_scene.capture(QStringLiteral("generic_filter_screen_refused"));

    m_scene.click(m_scene.find(QStringLiteral("clearAllButton")));
    EXPECT_TRUE(m_scene.find(QStringLiteral("validationMessage")) != nullptr); // clear-all keeps the message
    AppDialogService::current()->closeTopmost();
    await(std::move(shown));
    // Closing the form after the refusal must not apply it either.
    EXPECT_EQ(applied, 0);
}

TEST_P(SelectorScreenshot, PointOfSaleSelectorOpensTheItemSelectorAndTakesTheChoice)
{
    // The controller lives on this test's stack while the scene holds a pointer to it, which is
    // why the scene is closed explicitly at the end.
    POSSelectorController controller;
    controller.setItems({QVariantMap{{QStringLiteral("id"), QStringLiteral("g1")}, {QStringLiteral("title"), QStringLiteral("Retail")}},
                         QVariantMap{{QStringLiteral("id"), QStringLiteral("g2")}, {QStringLiteral("title"), QStringLiteral("Wholesale")}}});
    // The controller is a required property, so it has to be passed as an initial value when the
    // window is created. The widget then reaches it as window.controller.
    ASSERT_TRUE(m_scene.show(QStringLiteral("required property POSSelectorController controller\n"
                                            "POSSelectorWidget { objectName: \"groups\"; width: 480; title: \"Group\"; controller: window.controller }"),
                             QSize(480, 860), {{QStringLiteral("controller"), QVariant::fromValue(&controller)}}));
    m_scene.click(m_scene.find(QStringLiteral("groups")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene.find(QStringLiteral("selectorList")) != nullptr; }, TestTime::limit(5000)));
    QQuickItem *second = nullptr;
    QMetaObject::invokeMethod(m_scene.find(QStringLiteral("selectorList")), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, second), Q_ARG(int, 1));
    ASSERT_TRUE(second);
    m_scene.click(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.hasSelection(); }, TestTime::limit(5000)));
    // The second row was tapped, so Wholesale with id g2 is now the choice.
    EXPECT_EQ(controller.selectedItem().value(QStringLiteral("id")), QStringLiteral("g2"));

    // Opened again from the keyboard, the list starts on the chosen row, first, marked and readable.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(10000)));
    // The wait for zero open surfaces comes first, as otherwise the closing selector's list could
    // be mistaken for the new one. The keyboard focus belongs to the widget's inner tile, not to
    // the widget itself.
    m_scene.find(QStringLiteral("groups"))->property("tile").value<QQuickItem *>()->forceActiveFocus();
    QTest::keyClick(m_scene.window(), Qt::Key_Space);
    QQuickItem *first = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *list = m_scene.find(QStringLiteral("selectorList"));
        // Cleared on every poll, so a row found in an earlier round is never used after the list
        // has gone or rebuilt its rows.
        first = nullptr;
        if (list)
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0));
        return first && first->property("tile").value<QQuickItem *>()->hasActiveFocus();
    }, TestTime::limit(10000)));
    auto *tile = first->property("tile").value<QQuickItem *>();
    EXPECT_TRUE(tile->property("visualFocus").toBool());
    auto *title = tile->property("title").value<QQuickItem *>();
    // Wholesale was the second item before and heads the list now that it is chosen.
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Wholesale"));
    EXPECT_EQ(title->property("color").value<QColor>(), QColor(Qt::white));
    // Has to come before the controller goes out of scope, since the QML still refers to it.
    m_scene.close();
}

INSTANTIATE_TEST_SUITE_P(Languages, SelectorScreenshot, ::testing::Values("en", "ar"));
INSTANTIATE_TEST_SUITE_P(Languages, SelectorViews, ::testing::Values("en", "ar"));
