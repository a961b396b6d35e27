/*
 * Opens the customer picker in a scene window against the demo service, in English and in Arabic,
 * and checks paging, the error view and choosing a row. The fixture signs a model in and passes it
 * with a fake presenter to the picker through ScreenServices. Each test shows the window first,
 * keeps the task returned by show(), waits for the list to appear, and awaits that task once the
 * picker has been closed or a row chosen. A chosen row comes back through onChosen into the
 * fixture.
 */
#include "generic_listing/listing_item_selector.h"

#include "app_model.h"
#include "controls/app_dialog_service.h"
#include "demo_listings.h"
#include "in_memory_credential_store.h"
#include "support/await.h"
#include "support/demo_session.h"
#include "support/fake_policy_presenter.h"
#include "support/fake_service_test.h"
#include "support/scene_window.h"
#include "support/test_time.h"

namespace {

// The customers listing as the person picker opens it, against the demo service.
class ListingScreenshot : public FakeServiceTest, public ::testing::WithParamInterface<const char *>
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }

    void SetUp() override
    {
        FakeServiceTest::SetUp();
        // The test parameter is the language code, set before the test builds its options because
        // those texts are looked up at that moment.
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
        signInToDemoListings(model, service);
        services.appModel = &model;
        services.presenter = &presenter;
    }

    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT, so a picker left open by a test that stopped
        // early is closed here while the model and presenter still exist. The language belongs to
        // a shared instance and is put back to English for the tests that follow.
        m_dialogs.surfaces()->closeDialogs();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
        FakeServiceTest::TearDown();
    }

    ListingItemSelector::Options options()
    {
        ListingItemSelector::Options options;
        // This filter must reach the service: the landscape test looks for PROF-1 in the first
        // customers request.
        options.initialFilters = []() -> QCoro::Task<QVariantMap> { co_return QVariantMap{{QStringLiteral("pos_profile_id"), QStringLiteral("PROF-1")}}; };
        options.title = AppLocalizations::text(QStringLiteral("select_customer"));
        options.hintText = AppLocalizations::text(QStringLiteral("listing_customer_search_hint"));
        options.onChosen = [this](const ListingItemOutputModel &item) { chosen = item.id; };
        return options;
    }

    // A timeout records a failure but still returns, with null, so callers assert the result
    // before using it. The QPointer turns null if the list is destroyed later, which matters
    // because the tests run the event loop while holding it.
    QPointer<QQuickItem> waitForList()
    {
        QQuickItem *list = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (list = m_scene.find(QStringLiteral("listingList"))) != nullptr; }, TestTime::limit(5000)));
        return list;
    }

    // Members are destroyed in reverse order, so the window goes before the dialog service, the
    // presenter and the model.
    AppModel model{std::make_shared<InMemoryCredentialStore>()};
    FakePolicyPresenter presenter;
    ScreenServices services;
    AppDialogService m_dialogs{nullptr};
    SceneWindow m_scene;
    std::optional<QString> chosen;
};

} // namespace

TEST_P(ListingScreenshot, CustomerPickerInALandscapeDialogPagesOnAtTheEnd)
{
    ASSERT_TRUE(m_scene.show(QString(), QSize(1280, 800)));
    auto shown = ListingItemSelector::show(services, options());
    const QPointer<QQuickItem> list = waitForList();
    ASSERT_TRUE(list);
    // The title item is absent in this wide window; the 480 by 860 window of the portrait test has
    // it.
    EXPECT_EQ(m_scene.find(QStringLiteral("listingSelectorTitle")), nullptr);
    EXPECT_TRUE(m_scene.find(QStringLiteral("listingSearchHint")));
    m_scene.capture(QStringLiteral("listing_picker_landscape"));
    EXPECT_EQ(service.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/listing/customers")).front().params.find(QStringLiteral("pos_profile_id"))->second,
              QStringLiteral("PROF-1"));

    ASSERT_TRUE(list);
    // Reaching the end is what asks for more rows. The second request starts at offset 30, so a
    // count of 60 means that two pages have arrived.
    QMetaObject::invokeMethod(list.data(), "positionViewAtEnd");
    ASSERT_TRUE(QTest::qWaitFor([&] { return list && list->property("count").toInt() >= 60; }, TestTime::limit(5000)));
    // Each page is asked once, however often the last row is built.
    QStringList offsets;
    for (const auto &request : service.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/listing/customers")))
        offsets << request.params.find(QStringLiteral("offset"))->second;
    EXPECT_EQ(offsets.mid(0, 2), (QStringList{QStringLiteral("0"), QStringLiteral("30")}));
    // removeDuplicates() returns how many entries it removed, so 0 means that no offset was asked
    // for twice.
    EXPECT_EQ(offsets.removeDuplicates(), 0);

    // The dialog is closed before its task is awaited; in the other order nothing here would be
    // left to close it.
    AppDialogService::current()->closeTopmost();
    await(std::move(shown));
}

TEST_P(ListingScreenshot, CustomerPickerInAPortraitSheetAndItsErrorView)
{
    ASSERT_TRUE(m_scene.show(QString(), QSize(480, 860)));
    auto shown = ListingItemSelector::show(services, options());
    ASSERT_TRUE(waitForList());
    EXPECT_TRUE(m_scene.find(QStringLiteral("listingSelectorTitle")));
    m_scene.capture(QStringLiteral("listing_picker_portrait"));
    AppDialogService::current()->closeTopmost();
    await(std::move(shown));

    // Only the metadata request is made to fail, and that is enough to bring up the refresh button
    // on the next opening.
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/listing/customers/metadata"),
                   QJsonObject{{QStringLiteral("errorMessage"), QStringLiteral("The customers listing is closed for maintenance")}}, 503);
    auto failing = ListingItemSelector::show(services, options());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene.find(QStringLiteral("listingRefresh")) != nullptr; }, TestTime::limit(5000)));
    m_scene.capture(QStringLiteral("listing_picker_error"));
    // The demo answers go back in before the click, so the retry in the same open picker can
    // succeed.
    DemoListings::install(service);
    m_scene.click(m_scene.find(QStringLiteral("listingRefresh")));
    ASSERT_TRUE(waitForList());
    AppDialogService::current()->closeTopmost();
    await(std::move(failing));
}

// Typing runs where each test has a display of its own.
class ListingViews : public ListingScreenshot
{
};

TEST_P(ListingViews, SearchingAndTappingARowRecordsIt)
{
    ASSERT_TRUE(m_scene.show(QString(), QSize(1280, 800)));
    // Key presses go to the focused item of the active window, so typing has to wait for
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_scene.window(), TestTime::limit(5000)));
    auto shown = ListingItemSelector::show(services, options());
    const QPointer<QQuickItem> list = waitForList();
    ASSERT_TRUE(list);
    // The cursor waits in the search box: typing needs no click first.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *focused = m_scene.window()->activeFocusItem();
        return focused && focused->objectName() == QStringLiteral("listingSearchEditor");
    }, TestTime::limit(2000)));
    m_scene.type(QStringLiteral("dina"));
    QTest::keyClick(m_scene.window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list && list->isVisible() && list->property("count").toInt() == 5; }, TestTime::limit(5000)));
    // The event loop runs during this pause and the list could go meanwhile, hence the second
    // check of the pointer.
    QTest::qWait(100);
    ASSERT_TRUE(list);
    QQuickItem *first = nullptr;
    // itemAtIndex gives null for a row whose item has not been built, so the result is checked
    // before the click.
    QMetaObject::invokeMethod(list.data(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0));
    ASSERT_TRUE(first);
    m_scene.click(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen.has_value(); }, TestTime::limit(5000)));
    EXPECT_EQ(chosen, QStringLiteral("CUST-0003"));
    // No closeTopmost() here: choosing the row ends the picker's task.
    await(std::move(shown));
}

// Each suite needs its own instantiation; deriving from ListingScreenshot does not bring its
// languages along.
INSTANTIATE_TEST_SUITE_P(Languages, ListingViews, ::testing::Values("en", "ar"));
INSTANTIATE_TEST_SUITE_P(Languages, ListingScreenshot, ::testing::Values("en", "ar"));
