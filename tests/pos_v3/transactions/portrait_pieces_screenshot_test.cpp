/*
 * Drives the portrait sales screen as a real QML scene, with clicks and typed text, and captures
 * images of two of its sheets. The fixture fills the store first, `show` then builds the
 * controllers and hands them to the scene, and the tests poll until the lists and sheets reach the
 * expected counts. The remaining tests cover which customers the picker leaves out and what the
 * item details do offline. The capturing tests run in English and Arabic, the others in English.
 */
#include "pos_v3/transactions/pos_portrait_widget_state.h"

#include "pos_v3/components/pos_customer_selector_state.h"
#include "portrait_till.h"
#include "support/scene_window.h"
#include "support/test_time.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Both properties are required, so the scene can't be created unless `show` passes `screen` and
// `portrait` under these names.
const QString kPortraitPiecesScene = QStringLiteral(R"qml(
    required property POSTransactionsScreenController screen
    required property POSPortraitWidgetState portrait
    POSPortraitWidget { anchors.fill: parent; screen: window.screen; state: window.portrait }
)qml");

// The portrait sales screen over a till of eight items and, besides its two customers, a
// contracting company.
class PortraitPiecesScreenshot : public PortraitTill, public ::testing::WithParamInterface<const char *>
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }

    void SetUp() override
    {
        PortraitTill::SetUp();
        // Chosen after the base setup, so the parameter's language is the one in force when the
        // scene is built.
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
        QList<POSItem> more;
        // These five bring the store to the eight items that the full list is expected to show.
        for (const char *code : {"IBU-200", "ASPIRIN", "COUGH-SYR", "BANDAGE", "SALINE"})
            more << storeItem(QString::fromLatin1(code));
        await(await(till->manager->databaseController().getPOSItemRepository())->saveItems(more));
        POSCustomerPtr company = POSSessionFixture::customer(QStringLiteral("C-9"), QStringLiteral("Acme Insurance"));
        company->customerGroup = LocalizedObject(QStringLiteral("Contracting company"), QStringLiteral("Contracting company"));
        await(await(till->manager->databaseController().getCustomerRepository())->saveCustomers({company}));
    }

    void TearDown() override
    {
        // The scene holds plain pointers to the screen and the portrait state, so it closes before
        // the base class resets them.
        scene.close();
        PortraitTill::TearDown();
        // The language is set on a shared instance and would otherwise carry over into the next
        // test.
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    }

    void show(QSize size = QSize(420, 820))
    {
        // Creates `screen` and `portrait`, whose pointers are read just below.
        open();
        const QVariantMap properties{{QStringLiteral("screen"), QVariant::fromValue(screen.get())},
                                     {QStringLiteral("portrait"), QVariant::fromValue(portrait.get())}};
        ASSERT_NE(scene.show(kPortraitPiecesScene, size, properties), nullptr);
    }

    [[nodiscard]] static int shown(const POSItemListController *list) { return static_cast<int>(list->paging()->itemList().size()); }

    // The customers the picker lists now.
    [[nodiscard]] QStringList pickerTitles() const
    {
        QStringList titles;
        for (const QVariant &row : screen->customerSelector()->pagingController()->itemList())
            titles << row.toMap().value(QStringLiteral("title")).toString();
        return titles;
    }

    SceneWindow scene;
};

// A separate suite name lets these tests be instantiated with English alone, while the screenshot
// tests also run in Arabic.
class PortraitPieces : public PortraitPiecesScreenshot
{
};

// Offline mode is refused by the profile.
class PortraitForcedOnline : public PortraitPieces
{
protected:
    void SetUp() override
    {
        // Set before the base setup runs, so that whatever it reads from the profile already
        // carries the flag.
        profile.forceOnlineMode = true;
        PortraitPieces::SetUp();
    }
};

} // namespace

// The embedded list stops at 6 of the 8 items, while the sheet lists all 8. Searching for ZINC
// narrows the sheet to 1, and once it closes the embedded list follows with the same text and the
// same single row.
TEST_P(PortraitPiecesScreenshot, SeeAllListsEveryMatchAndItsSearchComesBackToTheList)
{
    show();
    POSItemListController *list = portrait->itemList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(list) == 6; }, TestTime::limit(10000)));
    QQuickItem *seeAll = scene.find(QStringLiteral("seeAll"));
    ASSERT_NE(seeAll, nullptr);
    // Below the fold of the column: pressed as a tap on it would.
    QMetaObject::invokeMethod(seeAll, "clicked");
    ASSERT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 1; }, TestTime::limit(5000)));
    // The sheet owns the full view.
    const QPointer<POSItemListController> full = topSurface().value(QStringLiteral("properties")).toMap().value(QStringLiteral("list")).value<POSItemListController *>();
    ASSERT_NE(full, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return full && shown(full) == 8; }, TestTime::limit(10000)));
    scene.capture(QStringLiteral("portrait_see_all"));

    ASSERT_NE(full, nullptr);
    full->setSearchText(QStringLiteral("ZINC"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return full && shown(full) == 1; }, TestTime::limit(10000)));
    dialogs.surfaces()->closeTopmost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 0; }, TestTime::limit(5000)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(list) == 1; }, TestTime::limit(10000)));
    EXPECT_EQ(list->searchText(), QStringLiteral("ZINC"));
}

// The form stacks over the picker, so two surfaces are open while it is filled in and one remains
// after Done. The picker then reloads with the typed name as its filter.
TEST_P(PortraitPiecesScreenshot, TheCustomerFilterFormOpensAboveThePickerAndDoneAppliesIt)
{
    show();
    screen->customerSelector()->showSearchDialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 1 && !pickerTitles().isEmpty(); }, TestTime::limit(10000)));
    QQuickItem *filterButton = scene.find(QStringLiteral("filterButton"));
    ASSERT_NE(filterButton, nullptr);
    scene.click(filterButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 2 && scene.find(QStringLiteral("filter_title")); }, TestTime::limit(5000)));
    // The found item is a wrapper whose `field` property holds the actual text input.
    const QPointer<QQuickItem> name = scene.find(QStringLiteral("filter_title"))->property("field").value<QQuickItem *>();
    ASSERT_NE(name, nullptr);
    name->forceActiveFocus();
    // Typing goes to the item with active focus, so both the field's focus and the window's
    // activation are awaited before any key is sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return name && name->hasActiveFocus(); }, TestTime::limit(5000)));
    ASSERT_TRUE(Screenshots::activate(*scene.window()));
    scene.type(QStringLiteral("Mona"));
    scene.capture(QStringLiteral("portrait_customer_filter"));

    scene.click(scene.find(QStringLiteral("doneButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 1; }, TestTime::limit(5000)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pickerTitles() == QStringList{QStringLiteral("Mona Adel")}; }, TestTime::limit(10000))) << pickerTitles().join(u',').toStdString();
}

// The same picker is opened twice, first in the 420 by 820 portrait window and then in a wide one.
// The second half proves that the company is in the store, so its absence from the first list
// comes from the filtering.
TEST_P(PortraitPieces, OnlyThePortraitPickerLeavesTheContractingCompaniesOut)
{
    show();
    screen->customerSelector()->showSearchDialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 1 && pickerTitles().size() >= 2; }, TestTime::limit(10000)));
    // Absence can't be polled for, so this leaves time for a late row to arrive before the check.
    QTest::qWait(300);
    EXPECT_FALSE(pickerTitles().contains(QStringLiteral("Acme Insurance"))) << pickerTitles().join(u',').toStdString();
    dialogs.surfaces()->closeTopmost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 0; }, TestTime::limit(5000)));

    // Wider than it is tall, so the picker opened next is no longer the portrait one.
    scene.window()->resize(1280, 800);
    QTest::qWait(100);
    screen->customerSelector()->showSearchDialog();
    EXPECT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 1 && pickerTitles().contains(QStringLiteral("Acme Insurance")); }, TestTime::limit(10000)))
        << pickerTitles().join(u',').toStdString();
}

// The list is loaded before the connection drops, so there is a card to press. The press must lead
// to the pop-up alone, with no sheet opened and no item left selected.
TEST_P(PortraitForcedOnline, OfflineTheItemDetailsGiveTheNoInternetPopUp)
{
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(portrait->itemList()) == 6; }, TestTime::limit(10000)));
    goOffline();
    QQuickItem *info = nullptr;
    // The card's button may appear after the rows are counted, so the search repeats and keeps the
    // item it finds in `info`.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (info = scene.find(QStringLiteral("itemInfo"))) != nullptr; }, TestTime::limit(5000)));
    scene.click(info);
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter.noInternetPopups.size() == 1; }, TestTime::limit(5000)));
    // Gives a sheet that opens late the chance to show up before the count is checked.
    QTest::qWait(200);
    EXPECT_EQ(openSurfaces(), 0);
    EXPECT_FALSE(controller().itemController().selectedItem().has_value());
}

// Value-parameterized tests run only for the values listed here, so each of the three suites needs
// its own line.
INSTANTIATE_TEST_SUITE_P(Languages, PortraitPiecesScreenshot, ::testing::Values("en", "ar"));
INSTANTIATE_TEST_SUITE_P(Languages, PortraitPieces, ::testing::Values("en"));
INSTANTIATE_TEST_SUITE_P(Languages, PortraitForcedOnline, ::testing::Values("en"));
