/*
 * Drives the customer form, the address editor and the delete question through a scene window with
 * keys and clicks, then checks focus, saving, closing and layout. The shared fixture shows a till
 * of a given size and starts a controller's coroutine detached, so the tests wait for a named item
 * before they act on what it opened. Open surfaces are counted through the rows of one dialog
 * service, which is how a test knows that something closed or stayed. One group of tests runs per
 * language, the other per window size and language. Teardown closes the surfaces before the window
 * and puts the process-wide language back to English.
 */
#include "configuration/detached_task.h"
#include "controls/app_dialog_service.h"
#include "pos_v3/components/customer_address_editor_controller.h"
#include "pos_v3/components/customer_details_confirmation.h"
#include "app_model.h"
#include "in_memory_credential_store.h"
#include "pos_v3/components/pos_customer_details_controller.h"
#include "pos_v3/components/pos_customer_selector_state.h"
#include "pos_v3/controllers/pos_customer_controller.h"
#include "pos_v3/managers/pos_customer_transaction.h"
#include "pos_v3/models/pos_transaction_type.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_session_fixture.h"
#include "support/scene_window.h"
#include "support/test_time.h"
#include "support/till_shape.h"
#include "support/window_settling.h"

#include <QSignalSpy>

namespace {

// Each of these three lists has one entry, so first() gives the stored customer a value that the
// form also offers.
const QList<LocalizedObject> viewGroups{{QStringLiteral("Retail"), QStringLiteral("Retail")}};
const QList<LocalizedObject> viewTypes{{QStringLiteral("Individual"), QStringLiteral("Individual")}};
const QList<LocalizedObject> viewTerritories{{QStringLiteral("Riyadh"), QStringLiteral("Riyadh")}};
// In order: address types, countries, cities, areas. The last value of a city is its country's
// code and that of an area its city's code, so OLY leads to RUH and RUH to SA. Two cities share
// SA, which gives the city field more than one offer.
const POSCustomerDetailsController::AddressLookups lookups{
    {{QStringLiteral("T-HOME"), QStringLiteral("Home")}, {QStringLiteral("T-WORK"), QStringLiteral("Work")}},
    {{QStringLiteral("SA"), QStringLiteral("Saudi Arabia"), QStringLiteral("sa")}},
    {{QStringLiteral("RUH"), QStringLiteral("Riyadh"), QStringLiteral("SA")}, {QStringLiteral("JED"), QStringLiteral("Jeddah"), QStringLiteral("SA")}},
    {{QStringLiteral("OLY"), QStringLiteral("Olaya"), QStringLiteral("RUH")}}};

// Takes the entries at index 0, which belong together: Olaya lies in RUH and RUH in SA. Reordering
// the lookups can break that chain. The address is returned by value, so a caller may change its
// copy.
CustomerAddress homeAddress()
{
    return {QStringLiteral("A-1"), QStringLiteral("C-1"), lookups.countries[0], lookups.cities[0], lookups.areas[0],
            QStringLiteral("T-HOME"), QStringLiteral("Home"), QStringLiteral("King Fahd Road"), QStringLiteral("Building 12")};
}

// The second address is a copy of the first with another id and title; its type, place and lines
// stay the same.
POSCustomerPtr customerWithTwoAddresses()
{
    auto customer = std::make_shared<POSCustomer>(QStringLiteral("C-1"), QStringLiteral("Huda Saleh"), 0, 0);
    customer->customerGroup = viewGroups.first();
    customer->customerType = viewTypes.first();
    customer->territory = viewTerritories.first();
    customer->phone = QStringLiteral("+966501234567");
    customer->mobileNumbers = QList<POSCustomerPhone>{{QStringLiteral("C-1"), QStringLiteral("+966551234567")}};
    customer->email = QStringLiteral("huda@example.com");
    CustomerAddress work = homeAddress();
    work.addressId = QStringLiteral("A-2");
    work.addressTitle = QStringLiteral("Work");
    // The fixture dereferences this field to fill m_addresses, so it must hold a list.
    customer->addresses = QList<CustomerAddress>{homeAddress(), work};
    return customer;
}

// The customer form as the picker shows it, the address editor and the question before a stored
// detail is deleted; on a landscape and a portrait till, in English and Arabic.
class CustomerDetailsScene : public ::testing::Test
{
protected:
    // Runs once per suite and before the first SetUp, so the translations are loaded by the time a
    // test picks its language.
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }
    // Also runs when an ASSERT has ended the test body early, so surfaces left open there do not
    // reach the next test.
    void TearDown() override
    {
        closeAll();
        m_scene.close();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    }

    // The loop handles no events itself and relies on closeTopmost to lower the row count. With
    // nothing open it goes straight to the wait.
    void closeAll()
    {
        while (m_dialogs.surfaces()->rowCount() > 0)
            m_dialogs.closeTopmost();
        // Runs the event loop for a moment, so work queued by the closes, such as deferred
        // deletes, can happen before the caller opens something else or closes the window.
        QTest::qWait(20);
    }

    bool showTill(bool landscape) { return showTill(landscape ? QSize(1280, 800) : QSize(540, 960)); }
    // A null result from the scene becomes false, which callers check with ASSERT_TRUE before they
    // look for items.
    bool showTill(QSize size) { return m_scene.show(QString(), size) != nullptr; }

    // No address means a new one, a given address is edited. The call may return before the editor
    // stands, so callers wait for "saveAddress". A save shows up in m_addresses, the fixture's own
    // copy of the customer's list.
    void showAddressEditor(std::optional<CustomerAddress> address, bool landscape)
    {
        CustomerAddressEditorState::Options options{lookups.addressTypes, lookups.countries, lookups.cities, lookups.areas,
                                                    m_customer, std::move(address), {}};
        // Reports success without a server, so a save can go through to the list. The lambda
        // captures nothing, so its coroutine does not depend on the lambda staying alive.
        options.services.updateCustomerAddress = [](CustomerAddress) -> QCoro::Task<bool> { co_return true; };
        startDetached(CustomerAddressEditorController::showAddressWidget(std::move(options), m_addresses, landscape), makeLogger(QStringLiteral("test")));
    }

    // A null customer opens the form for a new one. Only a stored customer gets a CustomerServices
    // object; for a new one that option is left as it was built.
    void showForm(POSCustomerPtr customer, bool landscape)
    {
        POSCustomerDetailsState::Options options{viewGroups, viewTypes, viewTerritories, QStringLiteral("SA"), customer, std::nullopt, {}};
        if (customer)
            options.customerServices = CustomerServices{};
        startDetached(POSCustomerDetailsController::showCustomerDetails(std::move(options), lookups, landscape), makeLogger(QStringLiteral("test")));
    }

    // The question with an action that counts its runs and answers `answer`.
    void ask(bool closesOnFailure)
    {
        // With closesOnFailure false, an action that answers false leaves the question open.
        // m_answer is read when the action runs, not when the question opens, so a test may change
        // it in between.
        startDetached(CustomerDetailsConfirmation::confirmationPopup(
                          [this]() -> QCoro::Task<bool> {
                              // The action has no co_await, so it runs to its end within the call
                              // that starts it, and the count and the answer belong to the same
                              // run.
                              ++m_proceeded;
                              co_return m_answer;
                          },
                          closesOnFailure, &m_owner),
                      makeLogger(QStringLiteral("test")));
    }

    // Polls by object name until the item exists. A timeout records a failure but does not stop
    // the test, because gtest's fatal checks need a void function; the result is then null and
    // callers must check it before use. QPointer turns null if the item is destroyed while later
    // waits run events.
    QPointer<QQuickItem> waitFor(const char *name)
    {
        QQuickItem *found = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (found = m_scene.find(QString::fromLatin1(name))) != nullptr; }, TestTime::limit(5000))) << name;
        return found;
    }

    // Searches depth first and returns the first text input in child order, the item itself
    // included, or null if there is none. The item must not be null.
    static QQuickItem *textInputIn(QQuickItem *item)
    {
        // Compared by class name because Qt keeps QQuickTextInput out of its public headers.
        if (item->inherits("QQuickTextInput"))
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = textInputIn(child))
                return found;
        return nullptr;
    }

    // Scrolls the customer form until that item is in sight.
    void scrollFormTo(const char *name)
    {
        // The scroll position belongs to the flickable inside the scroll view, so contentY is read
        // and set on its contentItem.
        const QPointer<QQuickItem> flickable = waitFor("customerFormScroll")->property("contentItem").value<QQuickItem *>();
        const QPointer<QQuickItem> item = waitFor(name);
        // A sheet slides in: measure once it stands.
        ASSERT_TRUE(WindowSettling::settle(*m_scene.window()));
        // A failed check here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(flickable && item);
        // Both edges are taken in scene coordinates, since the item and the flickable have
        // different parents.
        const auto bottom = [](QQuickItem *of) { return of->mapToScene(QPointF(0, of->height())).y(); };
        // Moves the content up 40 pixels a step until the item's bottom edge is no lower than the
        // viewport's. An item ending at 900 in a viewport ending at 700 takes five steps. Forty
        // steps, or 1600 pixels, is the limit, so an item that never comes in sight cannot hang
        // the test. The pointers are tested again each time because the wait runs events.
        for (int step = 0; step < 40 && flickable && item && bottom(item) > bottom(flickable); ++step) {
            flickable->setProperty("contentY", flickable->property("contentY").toReal() + 40);
            QTest::qWait(10);
        }
    }

    // No helper hands this service on, yet the surfaces the controllers open are counted in it, so
    // it has to exist before the first one is shown.
    AppDialogService m_dialogs{nullptr};
    SceneWindow m_scene;
    POSCustomerPtr m_customer = customerWithTwoAddresses();
    // Declared after m_customer because its initializer reads that customer; members are
    // initialized in the order they are declared.
    QList<CustomerAddress> m_addresses = *m_customer->addresses;
    QObject m_owner;
    // Adds up over all the questions of one test and is not reset between them.
    int m_proceeded = 0;
    bool m_answer = true;
};

// The parameter comes in through WithParamInterface, which lets this class and CustomerFormsFit
// share one fixture although their parameter types differ.
class CustomerDetailsViews : public CustomerDetailsScene, public ::testing::WithParamInterface<const char *>
{
protected:
    // Sets the language before the test body shows a window, so the texts and the layout direction
    // are right from the start.
    void SetUp() override { AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam())); }
};

// The address editor and the customer form on each till's shape, in either language.
class CustomerFormsFit : public CustomerDetailsScene, public ::testing::WithParamInterface<TillShape>
{
protected:
    void SetUp() override { AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam().language)); }
    // Brings items with different parents into the same coordinates, so their rectangles can be
    // compared directly.
    [[nodiscard]] static QRectF sceneRect(const QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }
    // Follows from the size alone: 1280x800 is landscape, 360x640 and 800x1280 are portrait.
    [[nodiscard]] bool landscape() const { return GetParam().size.width() > GetParam().size.height(); }
    // Gives text such as "360x640" for the names of the captures.
    [[nodiscard]] QString shape() const { return QStringLiteral("%1x%2").arg(GetParam().size.width()).arg(GetParam().size.height()); }
};

TEST_P(CustomerDetailsViews, AddressEditorScreenshot)
{
    for (const bool landscape : {true, false}) {
        const QString layout = landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
        ASSERT_TRUE(showTill(landscape));
        showAddressEditor(std::nullopt, landscape);
        waitFor("saveAddress");
        m_scene.capture(QStringLiteral("customer_address_new_") + layout);
        // The new and the edited address use the same object names. Without this close, the next
        // wait could find the old editor's save button and capture the wrong one.
        closeAll();
        showAddressEditor(homeAddress(), landscape);
        waitFor("saveAddress");
        m_scene.capture(QStringLiteral("customer_address_edit_") + layout);
        // The city field offers the chosen country's cities.
        const QPointer<QQuickItem> cityText = textInputIn(waitFor("cityField"));
        ASSERT_NE(cityText, nullptr);
        Screenshots::activate(*m_scene.window());
        // Checked a second time because activating the window can run events, and those may have
        // destroyed the item.
        ASSERT_NE(cityText, nullptr);
        // Focus in the text is what brings up the offers for the capture, and it counts only in an
        // active window.
        cityText->forceActiveFocus();
        m_scene.capture(QStringLiteral("customer_address_cities_") + layout);
        closeAll();
        m_scene.close();
    }
}

TEST_P(CustomerDetailsViews, FormAsDialogAndSheetWithTheQuestionScreenshot)
{
    for (const bool landscape : {true, false}) {
        const QString layout = landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
        ASSERT_TRUE(showTill(landscape));
        showForm(m_customer, landscape);
        waitFor("saveButton");
        // The click below goes to the button's place in the window, so the button has to be
        // scrolled into sight first.
        scrollFormTo("removeAddress1");
        m_scene.capture(QStringLiteral("customer_form_shown_details_") + layout);
        m_scene.click(waitFor("removeAddress1"));
        waitFor("confirmButton");
        m_scene.capture(QStringLiteral("customer_delete_question_") + layout);
        // Takes away the question together with the form beneath it. Nothing was confirmed, so
        // m_customer still has both addresses for the portrait pass.
        closeAll();
        showForm(nullptr, landscape);
        waitFor("saveButton");
        m_scene.capture(QStringLiteral("customer_form_shown_new_") + layout);
        closeAll();
        m_scene.close();
    }
}

// Keys go to the active window: these run on a display of their own.
TEST_P(CustomerDetailsViews, AddressEditorKeyboard)
{
    ASSERT_TRUE(showTill(true));
    showAddressEditor(homeAddress(), true);
    const QPointer<QQuickItem> title = waitFor("addressTitleField");
    // The named item wraps a field that wraps the real input, hence two steps through "field".
    // Focus arrives some time after the item exists, and a key sent earlier would go elsewhere.
    ASSERT_TRUE(QTest::qWaitFor([&] { return title && title->property("field").value<QQuickItem *>()->property("field").value<QQuickItem *>()->hasActiveFocus(); }, TestTime::limit(5000)));
    // Enter moves on to the first line, Tab to the second.
    QTest::keyClick(m_scene.window(), Qt::Key_Return);
    QQuickItem *line1 = m_scene.find(QStringLiteral("addressLine1Field"))->property("field").value<QQuickItem *>()->property("field").value<QQuickItem *>();
    EXPECT_TRUE(line1->hasActiveFocus());
    // The cursor stands at the end of the line, so the letter is appended: "King Fahd Road"
    // becomes "King Fahd RoadX".
    m_scene.type(QStringLiteral("X"));
    QTest::keyClick(m_scene.window(), Qt::Key_Tab);
    QQuickItem *line2 = m_scene.find(QStringLiteral("addressLine2Field"))->property("field").value<QQuickItem *>()->property("field").value<QQuickItem *>();
    EXPECT_TRUE(line2->hasActiveFocus());
    // Tab reaches the save button, whose Enter saves: the changed line goes to the list.
    const QPointer<QQuickItem> save = m_scene.find(QStringLiteral("saveAddress"));
    // Presses Tab until the button has focus, at most 12 times, so a control added in between does
    // not break the test.
    for (int step = 0; step < 12 && save && !save->hasActiveFocus(); ++step)
        QTest::keyClick(m_scene.window(), Qt::Key_Tab);
    ASSERT_TRUE(save && save->hasActiveFocus());
    QTest::keyClick(m_scene.window(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(5000)));
    // The edited address is A-1, the first of two. After the save there are still two and the
    // changed one is expected last, so an edit takes the old entry out and appends the new one.
    ASSERT_EQ(m_addresses.size(), 2);
    EXPECT_EQ(m_addresses.last().addressLine1, QStringLiteral("King Fahd RoadX"));

    // Escape closes without saving.
    showAddressEditor(std::nullopt, true);
    waitFor("saveAddress");
    // Lets the editor finish its opening movement, so Escape reaches it and not a surface still on
    // its way in.
    ASSERT_TRUE(WindowSettling::settle(*m_scene.window()));
    QTest::keyClick(m_scene.window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(5000)));
    // A saved new address would have made three.
    EXPECT_EQ(m_addresses.size(), 2);
}

TEST_P(CustomerDetailsViews, QuestionStartsOnProceedEnterProceedsEscapeCancels)
{
    ASSERT_TRUE(showTill(true));
    // Has to be set before Enter is pressed, since the action answers with whatever m_answer holds
    // at that moment.
    m_answer = false;
    ask(false);
    QPointer<QQuickItem> proceed = waitFor("confirmButton");
    // The question must take focus by itself; the test never gives it, so Enter proves where the
    // focus starts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return proceed && proceed->hasActiveFocus(); }, TestTime::limit(5000)));
    QTest::keyClick(m_scene.window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_proceeded == 1; }, TestTime::limit(5000)));
    // Refused: the question stays for another try.
    QTest::qWait(20);
    // The short wait before this gives an unwanted close time to happen, so a count of 1 means
    // that the question really stayed.
    EXPECT_EQ(m_dialogs.surfaces()->rowCount(), 1);
    QTest::keyClick(m_scene.window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(5000)));

    // Tab moves to "cancel", whose Enter closes without running the action.
    ask(true);
    proceed = waitFor("confirmButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return proceed && proceed->hasActiveFocus(); }, TestTime::limit(5000)));
    QTest::keyClick(m_scene.window(), Qt::Key_Tab);
    EXPECT_TRUE(m_scene.find(QStringLiteral("cancelButton"))->hasActiveFocus());
    QTest::keyClick(m_scene.window(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(5000)));
    // Still the one run of the first question; cancelling added none.
    EXPECT_EQ(m_proceeded, 1);

    // Accepted: the question closes.
    m_answer = true;
    ask(false);
    proceed = waitFor("confirmButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return proceed && proceed->hasActiveFocus(); }, TestTime::limit(5000)));
    // Key_Enter is the keypad's key and differs from the Key_Return used above. Both have to
    // confirm.
    QTest::keyClick(m_scene.window(), Qt::Key_Enter);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(5000)));
    // One refused run and one accepted run make two.
    EXPECT_EQ(m_proceeded, 2);
}

// Tab walks down the stored customer's form, which scrolls to keep the focused control in sight.
TEST_P(CustomerDetailsViews, FormFollowsTabToTheNotesAndEscapeCloses)
{
    ASSERT_TRUE(showTill(true));
    showForm(m_customer, true);
    // One step through "field" is enough here, where the address fields need two.
    const QPointer<QQuickItem> notes = waitFor("notesField")->property("field").value<QQuickItem *>();
    const QPointer<QQuickItem> flickable = waitFor("customerFormScroll")->property("contentItem").value<QQuickItem *>();
    ASSERT_TRUE(WindowSettling::settle(*m_scene.window()));
    for (int step = 0; step < 30 && notes && !notes->hasActiveFocus(); ++step)
        QTest::keyClick(m_scene.window(), Qt::Key_Tab);
    ASSERT_TRUE(notes && notes->hasActiveFocus());
    ASSERT_TRUE(flickable);
    // Mapped into the flickable, so 0 is the top of the visible part and the scroll offset is
    // already taken into account.
    const qreal notesBottom = notes->mapToItem(flickable, QPointF(0, notes->height())).y();
    // One pixel of slack allows for fractional positions.
    EXPECT_LE(notesBottom, flickable->height() + 1);
    // Shows that the form did scroll; otherwise the check above would also pass if the notes had
    // been in sight from the start.
    EXPECT_GT(flickable->property("contentY").toReal(), 0);
    QTest::keyClick(m_scene.window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(5000)));
}

// The form and its editor open over other surfaces (the search, the form): Escape closes only the top one.
TEST_P(CustomerDetailsViews, EscapeClosesOnlyTheTopmostSurface)
{
    ASSERT_TRUE(showTill(true));
    // The question serves as the bottom surface, with the form and then the editor opened over it.
    ask(false);
    waitFor("confirmButton");
    showForm(m_customer, true);
    waitFor("saveButton");
    // Each surface settles before the next one opens, which keeps the stacking order certain.
    ASSERT_TRUE(WindowSettling::settle(*m_scene.window()));
    showAddressEditor(homeAddress(), true);
    waitFor("saveAddress");
    ASSERT_TRUE(WindowSettling::settle(*m_scene.window()));
    ASSERT_EQ(m_dialogs.surfaces()->rowCount(), 3);
    QTest::keyClick(m_scene.window(), Qt::Key_Escape);
    // Waits for exactly 2, so an Escape that closed two surfaces at once, from 3 to 1, would fail
    // here.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 2; }, TestTime::limit(5000)));
    QTest::keyClick(m_scene.window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 1; }, TestTime::limit(5000)));
}

TEST_P(CustomerDetailsViews, PickerTabReachesTheDetailsButtonWhoseEnterOpensTheForm)
{
    // The controller and the picker are built on references and pointers to these locals. They are
    // declared first and so outlive both, as locals are destroyed in reverse order.
    FakePolicyPresenter presenter;
    AppModel model{std::make_shared<InMemoryCredentialStore>()};
    POSSessionFixture::Till till;
    POSCustomerController customers{model, till.session, POSTransactionType::sales,
                                    UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }), presenter,
                                    [] { return true; }, [] { return false; }};
    POSCustomerTransaction sale;
    sale.setCustomer(m_customer);
    POSCustomerSelectorState::Options options;
    // The test never searches for customers, so an empty page will do.
    options.loadCustomerPage = [](int, QString, CustomerFilters) -> QCoro::Task<QList<POSCustomerPtr>> { co_return {}; };
    options.sale = &sale;
    options.isOnline = [] { return true; };
    options.isLandscape = [] { return true; };
    options.customerController = &customers;
    POSCustomerSelectorState picker(options, presenter);
    ASSERT_NE(m_scene.show(QStringLiteral(R"qml(
    required property POSCustomerSelectorState picker
    POSCustomerSelectorWidget { x: 16; y: 16; width: parent.width - 32; state: window.picker }
)qml"),
                           QSize(1280, 800), {{QStringLiteral("picker"), QVariant::fromValue(&picker)}}),
              nullptr);
    const QPointer<QQuickItem> card = waitFor("customerCard");
    ASSERT_TRUE(card);
    card->forceActiveFocus();
    QTest::keyClick(m_scene.window(), Qt::Key_Tab);
    // The clear button, then the details button; the add button is inert without lookups.
    const QPointer<QQuickItem> details = m_scene.find(QStringLiteral("customerDetails"));
    // With the Tab above that makes at most four presses, enough to pass the clear button without
    // fixing the exact number of stops.
    for (int step = 0; step < 3 && details && !details->hasActiveFocus(); ++step)
        QTest::keyClick(m_scene.window(), Qt::Key_Tab);
    ASSERT_TRUE(details && details->hasActiveFocus());
    QTest::keyClick(m_scene.window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 1; }, TestTime::limit(5000)));
    EXPECT_NE(waitFor("customerNameField"), nullptr);
    // The window is bound to the picker, a local that is destroyed before TearDown runs. The
    // surfaces and the window are therefore closed here.
    closeAll();
    m_scene.close();
}

// Runs each test of this group twice, once in a left-to-right and once in a right-to-left
// language.
INSTANTIATE_TEST_SUITE_P(Languages, CustomerDetailsViews, ::testing::Values("en", "ar"));

// The offers of the last fields open where they leave the save button in sight.
TEST_P(CustomerFormsFit, AddressOffersLeaveTheSaveButtonInSight)
{
    ASSERT_TRUE(showTill(GetParam().size));
    showAddressEditor(homeAddress(), landscape());
    const QPointer<QQuickItem> save = waitFor("saveAddress");
    for (const char *field : {"cityField", "areaField"}) {
        const QPointer<QQuickItem> text = textInputIn(waitFor(field));
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(Screenshots::activate(*m_scene.window()));
        ASSERT_NE(text, nullptr);
        text->forceActiveFocus();
        // The list can exist before it has a size, so its height is awaited too. An empty
        // rectangle would pass the overlap check below without proving anything.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const QQuickItem *offers = m_scene.find(QStringLiteral("suggestionList"));
            return offers && offers->height() > 0;
        }, TestTime::limit(5000))) << field;
        // Taken before the checks, so a layout that fails them still leaves a picture.
        m_scene.capture(QStringLiteral("customer_address_offers_%1_%2").arg(QString::fromLatin1(field), shape()));
        // Looked up again because the capture may have run events since the wait.
        const QQuickItem *offers = m_scene.find(QStringLiteral("suggestionList"));
        ASSERT_TRUE(offers && save) << field;
        EXPECT_FALSE(sceneRect(offers).intersects(sceneRect(save))) << field;
        // The whole list has to lie inside the window; moving it clear of the button by pushing it
        // over an edge does not count.
        EXPECT_TRUE(QRectF(QPointF(0, 0), m_scene.window()->size()).contains(sceneRect(offers))) << field;
    }
}

// A phone number reads left to right in either language: its dial code stands before it, and the
// number starts beside the code.
TEST_P(CustomerFormsFit, TheDialCodeStandsBeforeThePhoneNumber)
{
    ASSERT_TRUE(showTill(GetParam().size));
    showForm(nullptr, landscape());
    ASSERT_TRUE(waitFor("countrySelector") && waitFor("numberField"));
    m_scene.capture(QStringLiteral("customer_form_phone_") + shape());
    const QQuickItem *code = m_scene.find(QStringLiteral("countrySelector"));
    const QQuickItem *number = m_scene.find(QStringLiteral("numberField"));
    ASSERT_TRUE(code && number);
    // Half a pixel of slack for fractional positions: a code ending at 120 fits a number starting
    // at 119.5, but not one at 119.
    EXPECT_LE(sceneRect(code).right(), sceneRect(number).left() + 0.5);
    // The effective alignment is the one left after mirroring. The plain property would still say
    // left when an Arabic layout has flipped the text to the right.
    EXPECT_EQ(number->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignLeft));
}

// Three sizes in two languages give six runs of each test, with 360x640 leaving the least room for
// the offers.
INSTANTIATE_TEST_SUITE_P(Shapes, CustomerFormsFit,
                         ::testing::Values(TillShape{QSize(360, 640), "en"}, TillShape{QSize(360, 640), "ar"}, TillShape{QSize(800, 1280), "en"},
                                           TillShape{QSize(800, 1280), "ar"}, TillShape{QSize(1280, 800), "en"}, TillShape{QSize(1280, 800), "ar"}));

} // namespace
