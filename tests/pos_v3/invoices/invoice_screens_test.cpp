/*
 * Shows the invoice search, the return and an invoice's document in QML windows of several sizes
 * and languages, over real controllers that talk to a fake service. The fixture prepares the
 * service's answers, signs a cashier in and stores the till's items before each test. A test then
 * builds a controller, hands it to a scene as a property, waits for an expected item or stage, and
 * acts through keys, clicks or the controller. It checks what the window shows and, for a sent
 * return, what the service received. Tests that loop over sizes close the scene at the end of each
 * pass, while its controller still lives.
 */
#include "app_state.h"
#include "app_storage.h"
#include "controls/app_dialog_service.h"
#include "in_memory_credential_store.h"
#include "demo_listings.h"
#include "pos_v3/components/pos_pricing_table.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/database/repositories/pos_transaction_repository.h"
#include "pos_v3/invoices/invoice_card_fields.h"
#include "pos_v3/invoices/invoice_document.h"
#include "pos_v3/invoices/pos_invoice_list_controller.h"
#include "pos_v3/invoices/pos_return_invoice_controller.h"
#include "pos_v3/helpers/print_service.h"
#include "return_ledger.h"
#include "support/fake_online_flag.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_service_test.h"
#include "support/pos_session_fixture.h"
#include "support/scene_window.h"
#include "support/test_time.h"
#include "support/text_fit.h"
#include "support/till_shape.h"
#include "string_extensions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace POSSessionFixture;

namespace {

// Builds one invoice as the service lists it. The last character of the id ends the local id as
// well, so INV-0003 gets one ending in "-3", and the status uses the same word for its id and its
// title.
QJsonObject screenInvoice(const QString &id, const QString &status, const QString &pdf, bool withMobile)
{
    QJsonObject found{{"id", id},
                      {"localId", "POS-Till 1-20261201-095900-" + id.right(1)},
                      {"status", QJsonObject{{"id", status}, {"title", status}}},
                      {"postingDate", "2026-12-01"},
                      {"grandTotal", 1234.5},
                      {"currency", "EGP"},
                      {"customer", "CUST-1"},
                      {"customerName", "Ali Hassan"},
                      {"modified", "2026-12-01T10:00:00"},
                      {"creation", "2026-12-01T09:59:00"},
                      {"pdf", pdf}};
    // Without a mobile the key is left out altogether rather than sent empty, so the list also
    // holds a card for a customer with no number.
    if (withMobile)
        found.insert("customerMobile", "+201000000001");
    return found;
}

// The details the return screen loads for INV-0001: five boxes and three bottles at 10 each, which
// makes the grand total of 80. Other tests take this object and change parts of it, so a change
// here reaches the wholly returned and the discounted invoice too.
QJsonObject invoiceDetails()
{
    const auto line = [](const QString &id, const QString &title, double quantity) {
        return QJsonObject{{"id", id}, {"title", title}, {"quantity", quantity}, {"rate", 10}, {"priceListRate", 10}, {"taxes", QJsonArray()},
                           {"uom", "Unit"}};
    };
    const QJsonObject customer{{"id", "CUST-1"}, {"title", "Ali Hassan"}, {"territory", QJsonObject{{"id", "Cairo"}, {"title", "Cairo"}}},
                               {"customerGroup", QJsonObject{{"id", "Retail"}, {"title", "Retail"}}},
                               {"customerType", QJsonObject{{"id", "Individual"}, {"title", "Individual"}}},
                               {"totalUnpaid", 0}, {"creditLimit", 0}};
    return QJsonObject{{"data", QJsonObject{{"invoiceId", "INV-0001"},
                                            {"grandTotal", 80},
                                            {"additionalDiscountPercent", 0},
                                            {"outstandingAmount", 0},
                                            {"currency", QJsonObject{{"id", "EGP"}, {"title", "Egyptian Pound"}}},
                                            {"customer", customer},
                                            {"items", QJsonArray{line("PARA-500", "Paracetamol 500 mg", 5), line("WATER-1L", "مياه معدنية 1 لتر", 3)}}}},
                       {"errorMessage", QJsonValue()}};
}

// Two of the five boxes and all three bottles come back.
QByteArray partialReturnReply()
{
    // Takes the count as a positive number and writes it negated, so line("PARA-500", 2) gives a
    // quantity of -2; the price and rate are negative as well.
    const auto line = [](const QString &id, double quantity) {
        return QJsonObject{{"id", id},           {"quantity", -quantity}, {"priceListRate", -10}, {"discountPercentage", 0},
                           {"discountAmount", 0}, {"isOffer", false},      {"maxDiscountPercent", 0}, {"unitOfMeasurement", "Unit"},
                           {"rate", -10}};
    };
    // The totals agree with the two lines: 2 and 3 units make -5, and five units at 10 make -50
    // for the net, the items and the grand total. They have to be changed together with the lines.
    return QJsonDocument(QJsonObject{{"data", QJsonObject{{"invoiceId", "DRAFT-R1"},       {"maxGrandTotalDiscountAmount", 0},
                                                          {"maxGrandTotalDiscountPercent", 0}, {"netTotal", -50.0},
                                                          {"additionalDiscountPercent", 0}, {"discountAmount", 0},
                                                          {"totalQuantity", -5}, {"additionalDiscountType", "Grand Total"}, {"itemsTotal", -50.0},
                                                          {"grandTotal", -50.0},           {"currency", "EGP"},
                                                          {"items", QJsonArray{line("PARA-500", 2), line("WATER-1L", 3)}},
                                                          {"taxes", QJsonArray()}}},
                                     {"errorMessage", QJsonValue()}})
        .toJson(QJsonDocument::Compact);
}

// An item as the till stores it. The tests give it the codes that the invoice's lines use as ids,
// so the till knows both returned items; the price of 10 and the unit match those of
// invoiceDetails.
POSItem titledItem(const QString &code, const QString &title)
{
    POSItem item(code, title);
    item.itemGroup = LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"));
    item.priceListRate = 10;
    item.quantity = 40;
    item.defaultUOM = QStringLiteral("Unit");
    return item;
}

// The scenes are the body of a window whose id is window. Their properties are required, so QML
// refuses to create the window unless the map passed to scene.show names each of them.
const QString kListScene = QStringLiteral(R"qml(
    required property POSInvoiceListController search
    POSInvoiceListScreen {
        anchors.fill: parent
        controller: window.search
    }
)qml");

// The return screen takes the found invoice besides its controller: the card heading the screen
// comes from the search's data, while the lines are loaded by the controller.
const QString kReturnScene = QStringLiteral(R"qml(
    required property POSReturnInvoiceController returns
    required property var invoice
    POSReturnInvoiceScreen {
        anchors.fill: parent
        invoice: window.invoice
        controller: window.returns
    }
)qml");

// The page is a plain map, so its url, title and actions are read by key here; a key renamed in
// InvoiceDocument::pageProperties would arrive as undefined without a compile error.
const QString kDocumentScene = QStringLiteral(R"qml(
    required property var page
    LinkDetailsScreen {
        anchors.fill: parent
        url: window.page.url
        title: window.page.title
        actions: window.page.actions
    }
)qml");

// The invoice search and return screens over their real controllers against the fake service.
class InvoiceScreensScene : public POSServiceTest
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }
    // SetUp asks for the language, so each concrete fixture answers it from its own parameter
    // type: a plain language code or a TillShape. The virtual call reaches the derived class
    // because GoogleTest runs SetUp after construction.
    [[nodiscard]] virtual const char *language() const = 0;

    void SetUp() override
    {
        // The base goes first, as the lines below use the service and the model it looks after.
        // The test's own language is set after useEnglish(), so that it is the one in force when
        // controllers and scenes are made.
        POSServiceTest::SetUp();
        useEnglish();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(language()));
        DemoListings::install(service);
        AppModel::LoginDetails cashier;
        cashier.token = FakeServiceTest::kToken;
        cashier.userId = kUser;
        cashier.fullName = QStringLiteral("Cashier One");
        // The sign-in is awaited before a controller is built, so the model already holds the
        // cashier and the token when the first request is made.
        await(model.logIn(cashier));
        // The document's address is put together at run time because the fake service's base
        // address is not known before it runs.
        const QString pdf = service.baseUrl() + DemoListings::documentsPath + QStringLiteral("INV-0003.pdf");
        // The three differ on purpose in what their cards show: INV-0003 is paid and has a mobile,
        // INV-0004 is overdue and has none, and RET-0001 is itself a return. Several tests wait
        // for the card of INV-0004 as the sign that the list has arrived.
        service.onJson("GET", "/api/pos/invoices",
                       QJsonObject{{"data", QJsonObject{{"invoices", QJsonArray{screenInvoice("INV-0003", "Paid", pdf, true),
                                                                                screenInvoice("INV-0004", "Overdue", pdf, false),
                                                                                screenInvoice("RET-0001", "Return", pdf, true)}}}}});
        // Tests that need other details register the same path again before they make their
        // controller, and rely on the later answer taking the place of this one.
        service.onJson("GET", "/api/pos/invoice-details/INV-0001", invoiceDetails());
        ledger.install(service, partialReturnReply());
        // Both items of the invoice are saved in the till's database before a return is opened,
        // under the same codes as the invoice's lines.
        const auto items = await(till.manager->databaseController().getPOSItemRepository());
        await(items->saveItems({titledItem("PARA-500", "Paracetamol 500 mg"), titledItem("WATER-1L", "مياه معدنية 1 لتر")}));
    }

    // Runs after a failed assertion as well, when the test did not reach its own close. Dialogs
    // and window go first, then the language returns to English, since AppLocalizations is one
    // instance for the whole program and would carry Arabic into later tests.
    void TearDown() override
    {
        dialogs.surfaces()->closeDialogs();
        scene.close();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
        POSServiceTest::TearDown();
    }

    // Each call gives a fresh controller, so filters and sort set in one pass of a loop do not
    // reach the next.
    std::unique_ptr<POSInvoiceListController> makeSearch()
    {
        return std::make_unique<POSInvoiceListController>(model, policy(), makeLogger("test"), till.session);
    }

    // Builds the controller for a return against INV-0001. The services hold plain pointers to the
    // fixture's model, presenter and online flag, so the controller must not outlive the fixture;
    // the tests keep it in a local variable. The print callback answers true without touching the
    // QPrinter, so a created return does not depend on a printer being there.
    std::unique_ptr<POSReturnInvoiceController> makeReturn()
    {
        POSReturnInvoiceController::Services services{
            .appModel = &model,
            .presenter = &presenter,
            .policy = policy(),
            .onlineSource = &online,
            .deviceId = []() -> QCoro::Task<QString> { co_return QStringLiteral("DEVICE-1"); },
            .printService = std::make_shared<PrintService>(std::make_shared<QPrinter>(), [](QPrinter &) -> QCoro::Task<bool> { co_return true; }),
            .sender = &till.manager->ensureSender({.client = std::make_shared<const POSClient>(makeLogger("sender"), model), .policy = policy()}),
        };
        return std::make_unique<POSReturnInvoiceController>(std::move(services), QStringLiteral("INV-0001"), makeLogger("test"), till.session);
    }

    // Makes a new handler for each user, over the shared presenter; the coroutine it is given does
    // nothing. The lambda captures nothing, so the coroutine cannot be left with a dangling
    // capture.
    UnauthorizedHandler policy() { return UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }); }

    // Names the layout expected for a size and ends the pictures' file names. The width must be
    // strictly larger for landscape: 1024 x 768 is landscape, 420 x 820 portrait, and a square
    // would count as portrait.
    static QString shape(QSize size) { return size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait"); }

    // The card of the invoice the return is against, as the search hands it over.
    static QVariantMap foundInvoice()
    {
        // The id decides the card's name in the scene, invoiceCard_INV-0001, and has to be the
        // invoice that makeReturn opens. The total of 80 repeats the one in invoiceDetails.
        InvoiceOut found;
        found.id = QStringLiteral("INV-0001");
        found.localId = QStringLiteral("POS-Till 1-20261201-095900-7");
        found.status = {QStringLiteral("Paid"), QStringLiteral("Paid")};
        found.postingDate = QStringLiteral("2026-12-01");
        found.grandTotal = 80;
        found.currency = QStringLiteral("EGP");
        found.customerName = QStringLiteral("Ali Hassan");
        return InvoiceCardFields::of(found);
    }

    // The return screen with the invoice loaded, two of five boxes and all bottles returned and 20 refunded in cash.
    void showPartialReturn(POSReturnInvoiceController &returns, QSize size)
    {
        // No quantity is typed here: the two boxes and three bottles are those written in
        // partialReturnReply, which SetUp hands to the ledger. An ASSERT in this helper ends just
        // the helper, so a test that calls it goes on after such a failure and meets it again at
        // its next check.
        ASSERT_NE(scene.show(kReturnScene, size, {{"returns", QVariant::fromValue(&returns)}, {"invoice", foundInvoice()}}), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return returns.stage() == QStringLiteral("loaded"); }, TestTime::limit(5000)));
        // The check is awaited before the paid amount is entered, so callers get back a validated
        // return with 20 already in the amount field.
        await(returns.validate());
        returns.amountFields()->setPaidText(QStringLiteral("20"));
    }

    // Members are destroyed in reverse order, so the window goes first, then the dialogs, the
    // online flag and the presenter, and the till last. Moving the scene up would leave it alive
    // after objects that its items may still use.
    Till till;
    ReturnLedger ledger;
    FakePolicyPresenter presenter;
    FakeOnlineFlag online;
    AppDialogService dialogs{nullptr};
    SceneWindow scene;
};

// The keyboard tests use this fixture directly and run in English alone; the one below inherits it
// under another name so that it can be instantiated for Arabic as well.
class InvoiceScreens : public InvoiceScreensScene, public ::testing::WithParamInterface<const char *>
{
protected:
    [[nodiscard]] const char *language() const override { return GetParam(); }
};

class InvoiceScreensScreenshot : public InvoiceScreens
{
};

// The invoice search on each till's shape, in either language.
class InvoiceListFits : public InvoiceScreensScene, public ::testing::WithParamInterface<TillShape>
{
protected:
    [[nodiscard]] const char *language() const override { return GetParam().language; }
};

TEST_P(InvoiceScreensScreenshot, InvoiceListWithFiltersInBothShapes)
{
    for (const QSize size : {QSize(1280, 800), QSize(480, 900)}) {
        const auto search = makeSearch();
        search->updateSort(2);
        // The map carries each criterion's key, with empty text for those not set. Sort and
        // filters are given before the scene is shown, so the window opens with both dates and the
        // name as badges.
        search->updateFilters({{"posting_date_from", "2026-11-01 00:00:00.000"}, {"posting_date_to", "2026-12-01 00:00:00.000"},
                               {"customer_name", "Ali"}, {"customer_mobile", ""}, {"invoice_number", ""}});
        ASSERT_NE(scene.show(kListScene, size, {{"search", QVariant::fromValue(search.get())}}), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("invoiceCard_INV-0004") != nullptr; }, TestTime::limit(5000)));
        // Each layout names its badges differently, so finding the right name also tells that the
        // window chose the layout for its shape.
        EXPECT_NE(scene.find(shape(size) == "landscape" ? "landscapeBadges" : "portraitBadges"), nullptr);
        scene.capture("invoice_list_" + shape(size));
        scene.close();
    }
}

TEST_P(InvoiceScreensScreenshot, AnInvoicesDocument)
{
    // The document screen fetches with the services of a signed-in run.
    auto credentials = std::make_shared<InMemoryCredentialStore>();
    // The token must be in the store before the state starts, because the start is what finds the
    // run signed in. The wait below lets the loading end before a document is asked for.
    await(AppStorage(credentials).setToken(FakeServiceTest::kToken));
    AppState state(credentials, [](QString) -> QCoro::Task<> { co_return; });
    state.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state.isLoading(); }, TestTime::limit(5000)));
    // The page's properties do not depend on the window, so one map serves both sizes. The file is
    // the same document that the listed invoices point to.
    const QVariantMap page = InvoiceDocument::pageProperties(service.baseUrl() + DemoListings::documentsPath + "INV-0003.pdf", false);
    for (const QSize size : {QSize(1280, 800), QSize(480, 900)}) {
        ASSERT_NE(scene.show(kDocumentScene, size, {{"page", page}}), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("pdfPages") != nullptr; }, TestTime::limit(5000)));
        scene.capture("invoice_document_" + shape(size), 1500);
        scene.close();
    }
}

// The first visible text with something written in it, in tree order.
QQuickItem *firstText(QQuickItem *item)
{
    // An invisible item ends the search of its whole subtree, so a text inside a hidden parent is
    // not found. The item itself is tried before its children, and a null answer means that
    // nothing written is visible.
    if (!item->isVisible())
        return nullptr;
    if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty())
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = firstText(child))
            return found;
    }
    return nullptr;
}

TEST_P(InvoiceScreensScreenshot, ReturnScreenWithAPartialReturn)
{
    for (const QSize size : {QSize(1280, 800), QSize(480, 900)}) {
        const auto returns = makeReturn();
        showPartialReturn(*returns, size);
        EXPECT_TRUE(returns->isValidated());
        scene.capture("return_partial_" + shape(size));
        // The totals start at the top of their card: there is no collapse button to make room for.
        QQuickItem *totals = scene.find("returnTotals");
        ASSERT_NE(totals, nullptr);
        QQuickItem *first = firstText(totals);
        ASSERT_NE(first, nullptr);
        // Both points are mapped to the scene first, because an item's own y counts from its
        // parent and the text may be nested several levels deep. The difference is the empty space
        // above the first text.
        EXPECT_LT(first->mapToScene(QPointF(0, 0)).y() - totals->mapToScene(QPointF(0, 0)).y(), 24.0) << shape(size).toStdString();
        scene.close();
    }
}

// The return's cart fills the height beside the refund panel with its lines, not with a gap
// between its header and its first line.
TEST_P(InvoiceScreensScreenshot, ReturnCartLinesFollowTheirHeader)
{
    // The middle size is a second landscape window, less wide and less high, so the cart is
    // measured at two landscape heights as well as in portrait.
    for (const QSize size : {QSize(1280, 800), QSize(1024, 768), QSize(420, 820)}) {
        SCOPED_TRACE(shape(size).toStdString() + std::to_string(size.width()));
        const auto returns = makeReturn();
        showPartialReturn(*returns, size);
        QQuickItem *header = scene.find("cartHeader");
        QQuickItem *lines = scene.find("cartList");
        ASSERT_NE(header, nullptr);
        ASSERT_NE(lines, nullptr);
        const QRectF headerRect = header->mapRectToScene(QRectF(0, 0, header->width(), header->height()));
        const QRectF linesRect = lines->mapRectToScene(QRectF(0, 0, lines->width(), lines->height()));
        // The list has to start where the header ends, give or take a pixel of rounding. A list
        // that was centred or pushed down in a tall cart would fail here although its lines were
        // complete.
        EXPECT_NEAR(linesRect.top(), headerRect.bottom(), 1.0);
        QQuickItem *cart = scene.find("returnCart");
        EXPECT_TRUE(cart->mapRectToScene(QRectF(0, 0, cart->width(), cart->height())).contains(linesRect));
        scene.close();
    }
}

// On a portrait till the refund's paid and remaining fields lie inside the screen, and the refund
// typed there is the one the return is submitted with.
TEST_P(InvoiceScreensScreenshot, ThePortraitRefundFitsAndIsSubmittedAsTyped)
{
    for (const QSize size : {QSize(360, 640), QSize(800, 1280)}) {
        SCOPED_TRACE(std::to_string(size.width()));
        const auto returns = makeReturn();
        ASSERT_NE(scene.show(kReturnScene, size, {{"returns", QVariant::fromValue(returns.get())}, {"invoice", foundInvoice()}}), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return returns->stage() == QStringLiteral("loaded"); }, TestTime::limit(5000)));
        await(returns->validate());
        // The refund is at the end of the column: the cashier scrolls down to it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("amountPaidField") != nullptr; }, TestTime::limit(5000)));
        QQuickItem *column = scene.find("returnColumn");
        ASSERT_NE(column, nullptr);
        // Scrolls to the end by hand: the largest contentY is the content's height less the
        // view's. With content of 500 in a view of 640 that would be -140, so it is held at 0.
        column->setProperty("contentY", std::max(0.0, column->property("contentHeight").toReal() - column->height()));
        scene.capture(QStringLiteral("return_refund_portrait_%1").arg(size.width()));
        QQuickItem *paid = scene.find("amountPaidField");
        QQuickItem *remaining = scene.find("remainingField");
        ASSERT_NE(paid, nullptr);
        ASSERT_NE(remaining, nullptr);
        for (QQuickItem *field : {paid, remaining}) {
            // The mapping to the scene takes in the scrolling and the parents' offsets. The sides
            // alone are compared with the window, since the column scrolls up and down but not
            // sideways.
            const QRectF box = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
            EXPECT_GE(box.left(), 0) << field->objectName().toStdString();
            EXPECT_LE(box.right(), size.width()) << field->objectName().toStdString();
        }
        scene.click(paid);
        // Selects what the field already holds, so that the typed 20 replaces it instead of being
        // added to its digits.
        QTest::keyClick(scene.window(), Qt::Key_A, Qt::ControlModifier);
        scene.type(QStringLiteral("20"));
        await(returns->createTransaction());
        EXPECT_EQ(returns->stage(), QStringLiteral("submitted"));
        const auto created = returns->stateAs<POSReturnInvoiceCreatedState>();
        ASSERT_TRUE(created);
        // Kept in a local variable so that find() and end() speak of the same map; iterators from
        // two separate results could not be compared.
        const auto held = ledger.held();
        // The ledger files a return under the till's own transaction id. A missing id becomes
        // empty text, which is then not found and fails the assertion below.
        const auto found = held.find(created->transaction.posTransactionId.value_or(QString()));
        ASSERT_NE(found, held.end());
        const QJsonObject sent = QJsonDocument::fromJson(found->second).object();
        // The amount travels as the cashier typed it, a positive 20, although the return's totals
        // are negative.
        EXPECT_EQ(sent.value("payments").toArray().at(0).toObject().value("paidAmount").toDouble(), 20);
        scene.close();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, InvoiceScreensScreenshot, ::testing::Values("en", "ar"));

// The applied criteria line up from the reading direction's start, as the cards' texts do.
TEST_P(InvoiceListFits, TheCriteriaBadgesStartAtTheReadingStart)
{
    const auto search = makeSearch();
    // One criterion alone is set, so the row holds one short badge and the free space beside it
    // shows at which end the row starts. With a full row both edges would match in either
    // direction.
    search->updateFilters({{"posting_date_from", ""}, {"posting_date_to", ""}, {"customer_name", "Ali"}, {"customer_mobile", ""}, {"invoice_number", ""}});
    const QSize size = GetParam().size;
    ASSERT_NE(scene.show(kListScene, size, {{"search", QVariant::fromValue(search.get())}}), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("invoiceCard_INV-0004") != nullptr; }, TestTime::limit(5000)));
    // QPointer becomes null if the item is destroyed while the picture is taken. The check
    // repeated after the capture then fails the test in place of a read through a dead pointer.
    const QPointer<QQuickItem> badges = scene.find(shape(size) == "landscape" ? "landscapeBadges" : "portraitBadges");
    ASSERT_NE(badges, nullptr);
    QPointer<QQuickItem> badge;
    // Keeps the first child whose name starts with "badge_": once a badge is found, the later
    // turns assign it to itself. Other children, such as those a layout or repeater adds, are
    // passed over.
    for (QQuickItem *child : badges->childItems())
        badge = !badge && child->objectName().startsWith("badge_") ? child : badge.data();
    ASSERT_NE(badge, nullptr);
    scene.capture(QStringLiteral("invoice_list_badges_%1x%2").arg(size.width()).arg(size.height()));
    ASSERT_TRUE(badges && badge);
    const QRectF line = badges->mapRectToScene(QRectF(0, 0, badges->width(), badges->height()));
    const QRectF first = badge->mapRectToScene(QRectF(0, 0, badge->width(), badge->height()));
    // The comparison goes through std::string because two char pointers would compare by address.
    // In Arabic the right edges must meet, in English the left ones.
    if (GetParam().language == std::string("ar"))
        EXPECT_NEAR(first.right(), line.right(), 1.0);
    else
        EXPECT_NEAR(first.left(), line.left(), 1.0);
    scene.close();
}

// Every field of a found invoice shows whole, its local id as the till makes it among them.
TEST_P(InvoiceListFits, TheCardsShowEveryFieldWhole)
{
    const auto search = makeSearch();
    const QSize size = GetParam().size;
    ASSERT_NE(scene.show(kListScene, size, {{"search", QVariant::fromValue(search.get())}}), nullptr);
    // The card can exist before it has been laid out, and a width of 0 would make each text look
    // cut, so the wait asks for a width as well.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QQuickItem *card = scene.find("invoiceCard_INV-0003");
        return card && card->width() > 0;
    }, TestTime::limit(5000)));
    scene.capture(QStringLiteral("invoice_list_cards_%1x%2").arg(size.width()).arg(size.height()));
    QQuickItem *card = scene.find("invoiceCard_INV-0003");
    ASSERT_NE(card, nullptr);
    // Each helper answers a list of faults, empty when there are none, and the failure message
    // prints them joined, so one run names the texts concerned.
    for (const QStringList &faults : {TextFit::truncated(card), TextFit::brokenWords(card), TextFit::spilled(card)})
        EXPECT_TRUE(faults.isEmpty()) << faults.join(" | ").toStdString();
    scene.close();
}

// Three window sizes in two languages give six runs of each test: a small and a large portrait
// till and a landscape one.
INSTANTIATE_TEST_SUITE_P(Shapes, InvoiceListFits,
                         ::testing::Values(TillShape{QSize(360, 640), "en"}, TillShape{QSize(360, 640), "ar"}, TillShape{QSize(800, 1280), "en"},
                                           TillShape{QSize(800, 1280), "ar"}, TillShape{QSize(1280, 800), "en"}, TillShape{QSize(1280, 800), "ar"}));

// The return's lines on each till's shape, in either language: every column of the table is
// there, and no name, quantity or amount is cut or spills out of its cell, its row or the window.
class ReturnCartFits : public InvoiceScreensScene, public ::testing::WithParamInterface<TillShape>
{
protected:
    [[nodiscard]] const char *language() const override { return GetParam().language; }
};

// The visible texts with something written in them under `item`.
void textsIn(QQuickItem *item, QList<QQuickItem *> &found)
{
    // Works like firstText but collects each match and goes on below it. Matches are added to the
    // end of the list, so the caller passes an empty one; what lies under a hidden item is left
    // out.
    if (!item->isVisible())
        return;
    if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty())
        found << item;
    for (QQuickItem *child : item->childItems())
        textsIn(child, found);
}

// The item's whole area in the window's coordinates, the common ground on which the tests compare
// items with different parents.
QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Whether `inner` lies within `outer`, allowing for rounding.
bool within(const QRectF &inner, const QRectF &outer)
{
    // Half a unit is allowed on each side: against an outer right edge of 360, an inner one of
    // 360.4 passes and 360.6 does not.
    return inner.left() >= outer.left() - 0.5 && inner.right() <= outer.right() + 0.5 && inner.top() >= outer.top() - 0.5
        && inner.bottom() <= outer.bottom() + 0.5;
}

TEST_P(ReturnCartFits, EveryColumnShowsItsTextsWhole)
{
    const QSize size = GetParam().size;
    const auto returns = makeReturn();
    showPartialReturn(*returns, size);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("cartRow") != nullptr; }, TestTime::limit(5000)));
    const QPointer<QQuickItem> cart = scene.find("returnCart");
    ASSERT_NE(cart, nullptr);
    // The cart sits in the portrait column below the customer and the invoice: bring it into view.
    if (QQuickItem *column = scene.find("returnColumn"))
        column->setProperty("contentY", cart->mapToItem(column->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y());
    scene.capture(QStringLiteral("return_cart_%1x%2").arg(size.width()).arg(size.height()));
    ASSERT_NE(cart, nullptr);
    const QRectF window(QPointF(0, 0), QSizeF(size));
    // The cart may reach past the window's edge, so its box is cut to the visible part. A text
    // inside the cart but off the screen therefore fails the checks against this box.
    const QRectF cartBox = sceneRect(cart).intersected(window);

    QStringList captions;
    // The caption property holds the column's key, not its translated title, so one expected list
    // serves both languages. Hidden cells and cells without a caption are skipped.
    for (QQuickItem *cell : scene.find("cartHeader")->childItems()) {
        if (cell->isVisible() && !cell->property("caption").toString().isEmpty()) {
            captions << cell->property("caption").toString();
            EXPECT_FALSE(cell->property("truncated").toBool()) << cell->property("caption").toString().toStdString();
        }
    }
    // Portrait has room for name, quantity and unit price alone; landscape adds the unit, the
    // expiry date and the line's total. The comparison includes the order of the columns.
    const QStringList expected = shape(size) == "landscape" ? QStringList{"item_name", "qty", "uom", "expiry_date", "unit_price", "total_line"}
                                                            : QStringList{"item_name", "qty", "unit_price"};
    EXPECT_EQ(captions, expected);

    QQuickItem *list = scene.find("cartList");
    ASSERT_NE(list, nullptr);
    QList<QQuickItem *> rows;
    // A list view keeps its rows under its content item, next to other items such as a highlight.
    // The name picks out the rows, and the visibility check drops rows that are kept but not
    // shown.
    for (QQuickItem *row : list->property("contentItem").value<QQuickItem *>()->childItems()) {
        if (row->objectName() == "cartRow" && row->isVisible())
            rows << row;
    }
    // Both returned lines must be there, or the checks below would pass over an empty list without
    // testing anything.
    ASSERT_EQ(rows.size(), 2);
    for (QQuickItem *row : std::as_const(rows)) {
        const QRectF rowBox = sceneRect(row);
        EXPECT_TRUE(within(rowBox, sceneRect(list))) << "a row is cut by the table's bottom";
        // Searched inside the row and not in the whole scene, because each row has a button of
        // this name and a scene-wide search could answer the first row's again.
        QQuickItem *remove = SceneWindow::findIn(row, "deleteLine");
        ASSERT_NE(remove, nullptr);
        EXPECT_TRUE(within(sceneRect(remove), cartBox));
        QList<QQuickItem *> texts;
        textsIn(row, texts);
        // Name, quantity and unit price everywhere; unit and line total in landscape as well.
        EXPECT_GE(texts.size(), shape(size) == "landscape" ? 5 : 3);
        for (QQuickItem *text : std::as_const(texts)) {
            const std::string shown = text->property("text").toString().toStdString();
            // This flag is raised for text that was shortened with an ellipsis or lost lines; text
            // that merely runs over its cell does not raise it, which is why the content's size is
            // measured too.
            EXPECT_FALSE(text->property("truncated").toBool()) << shown;
            // A word wider than its cell runs over the cell's edge rather than being cut.
            EXPECT_LE(text->property("contentWidth").toReal(), text->width() + 0.5) << shown;
            EXPECT_LE(text->property("contentHeight").toReal(), text->height() + 0.5) << shown;
            EXPECT_TRUE(within(sceneRect(text), rowBox)) << shown;
            EXPECT_TRUE(within(sceneRect(text), cartBox)) << shown;
        }
    }
    scene.close();
}

// The invoice the return is against heads the screen with every field whole.
TEST_P(ReturnCartFits, TheInvoiceShowsEveryFieldWhole)
{
    const QSize size = GetParam().size;
    const auto returns = makeReturn();
    showPartialReturn(*returns, size);
    // This card is drawn from foundInvoice() and not from the loaded details, which is why its
    // name ends in the id set there.
    const QPointer<QQuickItem> card = scene.find("invoiceCard_INV-0001");
    ASSERT_NE(card, nullptr);
    scene.capture(QStringLiteral("return_invoice_%1x%2").arg(size.width()).arg(size.height()));
    ASSERT_NE(card, nullptr);
    for (const QStringList &faults : {TextFit::truncated(card), TextFit::brokenWords(card), TextFit::spilled(card)})
        EXPECT_TRUE(faults.isEmpty()) << faults.join(" | ").toStdString();
    scene.close();
}

// An invoice every line of which has come back already: the customer and the invoice stay on
// screen, a line where the cart would be says there is nothing left to return, and neither the
// check nor the create takes a press.
TEST_P(ReturnCartFits, AnInvoiceReturnedWholeSaysSoInPlaceOfTheCart)
{
    // JSON objects and arrays are values: each of these is a copy, and a change reaches the reply
    // only when it is put back one level at a time, line into lines, lines into data and data into
    // details.
    QJsonObject details = invoiceDetails();
    QJsonObject data = details.value("data").toObject();
    QJsonArray lines = data.value("items").toArray();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QJsonObject line = lines.at(i).toObject();
        // Zero on both lines is what makes the invoice wholly returned; the sold quantities of 5
        // and 3 stay as they were.
        line.insert("returnableQuantity", 0);
        lines[i] = line;
    }
    data.insert("items", lines);
    details.insert("data", data);
    // Replaces the fixture's answer before the controller is made, so its first load already gets
    // the lines with nothing left to return.
    service.onJson("GET", "/api/pos/invoice-details/INV-0001", details);
    const QSize size = GetParam().size;
    const auto returns = makeReturn();
    ASSERT_NE(scene.show(kReturnScene, size, {{"returns", QVariant::fromValue(returns.get())}, {"invoice", foundInvoice()}}), nullptr);
    // The message is waited for by its width too, since an item that is visible but not yet laid
    // out would make the fit checks below meaningless.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QQuickItem *message = scene.find("whollyReturned");
        return message && message->isVisible() && message->width() > 0;
    }, TestTime::limit(5000)));
    scene.capture(QStringLiteral("return_whole_%1x%2").arg(size.width()).arg(size.height()));
    QQuickItem *message = scene.find("whollyReturned");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->property("text").toString(), POSTexts::text(QStringLiteral("invoice_returned_whole")));
    EXPECT_TRUE(within(sceneRect(message), QRectF(QPointF(0, 0), QSizeF(size))));
    for (const QStringList &faults : {TextFit::truncated(message), TextFit::brokenWords(message), TextFit::spilled(message)})
        EXPECT_TRUE(faults.isEmpty()) << faults.join(" | ").toStdString();
    EXPECT_NE(scene.find("invoiceCard_INV-0001"), nullptr);
    QQuickItem *cart = scene.find("returnCart");
    // The cart may be absent or merely hidden; both count, as long as the cashier does not see an
    // empty table beside the message.
    EXPECT_TRUE(!cart || !cart->isVisible());
    // Both buttons stay in view and are disabled, so the screen keeps its usual shape while a
    // press has no effect.
    for (const char *name : {"validateButton", "createButton"}) {
        QQuickItem *button = scene.find(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_FALSE(button->isEnabled()) << name;
    }
    scene.close();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ReturnCartFits,
                         ::testing::Values(TillShape{QSize(360, 640), "en"}, TillShape{QSize(360, 640), "ar"}, TillShape{QSize(800, 1280), "en"},
                                           TillShape{QSize(800, 1280), "ar"}, TillShape{QSize(1280, 800), "en"}, TillShape{QSize(1280, 800), "ar"}));

// Whether the focused item is, or lies inside, the item of that name.
bool focusWithin(QQuickWindow *window, const QString &name)
{
    // Focus often rests on an inner item, such as the text input of a field, so the walk goes up
    // through the parents until the name matches. With no focused item at all the answer is false.
    for (QQuickItem *item = window->activeFocusItem(); item; item = item->parentItem()) {
        if (item->objectName() == name)
            return true;
    }
    return false;
}

// Tabs to the return's first line in the active window; answers whether the keyboard got there.
bool tabToReturnLines(QQuickWindow *window)
{
    // Key events need an active window with a focus item, so a window that could not be activated
    // is answered at once with false.
    if (!Screenshots::activate(*window))
        return false;
    // Stops at the first line reached. The limit of 40 presses ends the loop when Tab goes round
    // the window without ever coming to a line.
    for (int i = 0; i < 40 && !focusWithin(window, "cartRow"); ++i)
        QTest::keyClick(window, Qt::Key_Tab);
    return focusWithin(window, "cartRow");
}

TEST_P(InvoiceScreens, TheKeyboardReachesTheSearchTheButtonsAndTheCards)
{
    const auto search = makeSearch();
    QQuickWindow *window = scene.show(kListScene, QSize(1280, 800), {{"search", QVariant::fromValue(search.get())}});
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("invoiceCard_INV-0004") != nullptr; }, TestTime::limit(5000)));
    // The cashier can type a search straight away: the field has the focus before any key is
    // pressed, and the Tabs below start from it.
    EXPECT_TRUE(focusWithin(window, "invoiceSearchField"));

    QStringList reached;
    // Collects the name of whatever has the focus after each Tab. The check that follows asks
    // whether a name was reached, not in what order, so a new Tab stop among them does no harm
    // while twelve presses are still enough.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        if (QQuickItem *focused = window->activeFocusItem())
            reached << focused->objectName();
    }
    for (const char *name : {"sortButton", "filterButton", "invoiceCard_INV-0003", "printInvoice", "returnInvoice"})
        EXPECT_TRUE(reached.contains(QString::fromLatin1(name))) << name << " not in " << reached.join(", ").toStdString();

    // Enter on the sort button opens the sort choice.
    while (window->activeFocusItem() && window->activeFocusItem()->objectName() != "sortButton")
        QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Space);
    // An open dialog is a row in the surface model, so a count above zero means that the press
    // opened the sort choice.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs.surfaces()->rowCount() > 0; }, TestTime::limit(2000)));
    dialogs.surfaces()->closeDialogs();
    scene.close();
}

TEST_P(InvoiceScreens, TheReturnButtonsAreReachedAndPressedFromTheKeyboard)
{
    const auto returns = makeReturn();
    showPartialReturn(*returns, QSize(1280, 800));
    // Taking the second line out undoes the check made by showPartialReturn, which gives the
    // validate button something to do again. The events are processed next so that the window
    // follows the controller before Tab is pressed.
    returns->removeItem(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(returns->isValidated());
    QQuickWindow *window = scene.window();
    for (int i = 0; i < 40 && !focusWithin(window, "validateButton"); ++i)
        QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_TRUE(focusWithin(window, "validateButton"));
    QTest::keyClick(window, Qt::Key_Space);
    // The press starts the check without being awaited here, so its result is polled until the
    // service has answered.
    EXPECT_TRUE(QTest::qWaitFor([&] { return returns->isValidated(); }, TestTime::limit(5000)));
    scene.close();
}

// Shift+Alt+C creates the return as it creates a sale, in both shapes, once the create button
// would take a press: not before the return is checked, and not for other modifiers.
TEST_P(InvoiceScreens, ShiftAltCCreatesTheCheckedReturn)
{
    // The cases run in this order on one return. The first two leave a checked return as it is,
    // the third takes a line out so that it is unchecked, and the last checks it again and creates
    // it. The creating case has to stay last, since after it there is no loaded return left to try
    // keys on.
    const struct
    {
        const char *keys;
        Qt::KeyboardModifiers modifiers;
        bool validated;
        bool creates;
    } cases[] = {
        {"Alt+C", Qt::AltModifier, true, false},
        {"Ctrl+Shift+Alt+C", Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, true, false},
        {"Shift+Alt+C unchecked", Qt::ShiftModifier | Qt::AltModifier, false, false},
        {"Shift+Alt+C", Qt::ShiftModifier | Qt::AltModifier, true, true},
    };
    for (const QSize size : {QSize(1280, 800), QSize(420, 820)}) {
        SCOPED_TRACE(shape(size).toStdString());
        const auto returns = makeReturn();
        showPartialReturn(*returns, size);
        QQuickWindow *window = scene.window();
        ASSERT_TRUE(tabToReturnLines(window));
        for (const auto &test : cases) {
            SCOPED_TRACE(test.keys);
            // Brings the return to the state the case asks for: it is checked only if it is not
            // checked yet, and made unchecked by removing its second line. That line can be
            // removed once, so a second unchecked case would need another way.
            if (test.validated && !returns->isValidated())
                await(returns->validate());
            else if (!test.validated)
                returns->removeItem(1);
            ASSERT_TRUE(QTest::qWaitFor([&] { return returns->isValidated() == test.validated; }, TestTime::limit(5000)));
            QTest::keyClick(window, Qt::Key_C, test.modifiers);
            const auto loaded = returns->stateAs<POSReturnInvoiceLoadedState>();
            // Read right after the key, when a create may still be under way. It counts as started
            // when the state is no longer the loaded one or when the loaded state is busy.
            const bool started = !loaded || loaded->isLoading() || returns->stage() != QStringLiteral("loaded");
            EXPECT_EQ(started, test.creates);
        }
        // Waits for the create to end before the scene closes and the controller is destroyed at
        // the end of the pass.
        EXPECT_TRUE(QTest::qWaitFor([&] { return returns->stage() == QStringLiteral("submitted"); }, TestTime::limit(10000))) << returns->stage().toStdString();
        scene.close();
    }
}

// The return's lines are Tab stops in both shapes: Enter opens the line's editor, Escape leaves it
// for the lines again, and Delete takes the line out of the return, which then needs validating.
TEST_P(InvoiceScreens, TheReturnLinesAreReachedByTabOpenedByEnterAndRemovedByDelete)
{
    for (const QSize size : {QSize(1280, 800), QSize(420, 820)}) {
        SCOPED_TRACE(shape(size).toStdString());
        const auto returns = makeReturn();
        showPartialReturn(*returns, size);
        QQuickWindow *window = scene.window();
        ASSERT_TRUE(tabToReturnLines(window));
        // Keyboard users need to see where they are, so reaching the lines must also show the ring
        // around the focused one.
        const QQuickItem *ring = SceneWindow::findIn(scene.find("returnCart"), "cartFocusRing");
        EXPECT_TRUE(ring && ring->isVisible());

        QTest::keyClick(window, Qt::Key_Return);
        // Each shape has its own editor, so the name differs; the focus has to lie inside it for
        // Escape to reach the editor and not the lines behind.
        const QString editor = shape(size) == "landscape" ? "returnLineEditor" : "portraitLineEditor";
        ASSERT_TRUE(QTest::qWaitFor([&] { return returns->lineEditor() != nullptr && focusWithin(window, editor); }, TestTime::limit(5000)));
        QTest::keyClick(window, Qt::Key_Escape);
        // Both signs are needed: the controller has let go of the line and no dialog surface is
        // left over the lines, whichever way the shape showed the editor.
        ASSERT_TRUE(QTest::qWaitFor([&] { return returns->lineEditor() == nullptr && dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(5000)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return focusWithin(window, "cartRow"); }, TestTime::limit(5000)));

        // Counted just before Delete, after the editor has opened and closed, so the comparison
        // shows the effect of that one key.
        const int lines = returns->cartTable()->rowCount();
        QTest::keyClick(window, Qt::Key_Delete);
        EXPECT_TRUE(QTest::qWaitFor([&] { return returns->cartTable()->rowCount() == lines - 1; }, TestTime::limit(5000)));
        EXPECT_FALSE(returns->isValidated());
        // The focus stays with the lines that remain, so the cashier can go on with Delete or the
        // arrows without tabbing back.
        EXPECT_TRUE(focusWithin(window, "cartRow"));
        scene.close();
    }
}

TEST_P(InvoiceScreens, AReturnWhoseInvoiceCannotBeLoadedSaysWhy)
{
    // Takes the place of the details registered in SetUp, with status 400, no data and a message.
    // The screen has to show that message word for word.
    service.onJson("GET", "/api/pos/invoice-details/INV-0001", QJsonObject{{"data", QJsonValue()}, {"errorMessage", "Invoice is cancelled"}}, 400);
    const auto returns = makeReturn();
    ASSERT_NE(scene.show(kReturnScene, QSize(1280, 800), {{"returns", QVariant::fromValue(returns.get())}, {"invoice", foundInvoice()}}), nullptr);
    QQuickItem *error = nullptr;
    // The item is looked up anew at each poll and assigned inside the condition, so after the wait
    // the pointer is the one that was found visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (error = scene.find("returnError")) && error->isVisible(); }, TestTime::limit(5000)));
    EXPECT_EQ(error->property("message").toString(), QStringLiteral("Invoice is cancelled"));
    scene.close();
}

INSTANTIATE_TEST_SUITE_P(Languages, InvoiceScreens, ::testing::Values("en"));

} // namespace

// In portrait a tapped line opens the portrait editor in a sheet over the return, and choosing
// Cash moves the keyboard to the amount.
TEST_P(InvoiceScreensScreenshot, APortraitReturnLineOpensInASheetAndCashLeadsToTheAmount)
{
    const auto returns = makeReturn();
    showPartialReturn(*returns, QSize(420, 820));
    // Kept for comparison after the sheet is closed: opening a line and leaving its editor
    // unchanged must not drop it from the return.
    const int lines = static_cast<int>(returns->cartTable()->rowCount());
    returns->cartTable()->tap(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.surfaces()->rowCount() == 1; }, TestTime::limit(5000)));
    // One surface alone is open, as the wait above made sure, so row 0 is the sheet. Its kind and
    // its source file together tell the portrait editor from a dialog or from the landscape one.
    const QModelIndex top = dialogs.surfaces()->index(0);
    EXPECT_EQ(dialogs.surfaces()->data(top, AppSurfaceModel::KindRole).value<AppSurfaceModel::Kind>(), AppSurfaceModel::Kind::BottomSheet);
    EXPECT_TRUE(dialogs.surfaces()->data(top, AppSurfaceModel::OptionsRole).toMap().value("source").toUrl().toString().endsWith("PortraitCartLineDetailsWidget.qml"));
    scene.capture("return_line_sheet_portrait");
    dialogs.surfaces()->closeTopmost();
    // Closing the sheet has to end the editing as well; a line editor left set would keep the
    // controller on a line nobody sees.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.surfaces()->rowCount() == 0 && returns->lineEditor() == nullptr; }, TestTime::limit(5000)));
    EXPECT_EQ(returns->cartTable()->rowCount(), lines);

    const POSPaymentMethodsModel &methods = *returns->paymentMethods();
    int cash = -1;
    // The row is looked up by the method's id, since its place in the list depends on the till's
    // profile. If there is no such method, cash stays -1 and the assertion ends the test before
    // select() is called.
    for (int row = 0; row < methods.rowCount(); ++row) {
        if (methods.data(methods.index(row), POSPaymentMethodsModel::IdRole).toString() == "Cash")
            cash = row;
    }
    ASSERT_GE(cash, 0);
    returns->paymentMethods()->select(cash);
    // The focus moves through the event loop after the selection, so it is polled. The walk up the
    // parents finds the field even when its inner text input holds the focus.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (QQuickItem *item = scene.window()->activeFocusItem(); item; item = item->parentItem()) {
            if (item->objectName() == "amountPaidField")
                return true;
        }
        return false;
    }, TestTime::limit(5000)));
    scene.close();
}

namespace {

// Four strips at 11.99 with 14 % VAT on top, 13.67 each, sold with 20 % off the invoice.
QJsonObject discountedInvoice()
{
    // With 14 % on top, 11.99 becomes 13.6686, shown as 13.67. Four strips come to 54.67 with tax,
    // and 20 % off leaves 43.74, the grand total set below. The customer and the currency stay
    // those of invoiceDetails.
    QJsonObject details = invoiceDetails();
    QJsonObject data = details.value("data").toObject();
    const QJsonObject strips{{"id", "PARA-500"}, {"title", "Paracetamol 500 mg"}, {"quantity", 4}, {"rate", 11.99}, {"priceListRate", 11.99},
                             {"taxes", QJsonArray{QJsonObject{{"id", "VAT"}, {"title", "VAT"}, {"taxPercent", 14}, {"taxIncluded", false}}}},
                             {"uom", "Unit"}};
    data.insert("items", QJsonArray{strips});
    data.insert("additionalDiscountPercent", 20);
    data.insert("grandTotal", 43.74);
    details.insert("data", data);
    return details;
}

// Reads the first amount with two decimals out of a shown text, as whole cents: "EGP 1,234.50"
// gives 123450. Rounding is needed because 13.67 times 100 need not be exactly 1367 in a double. A
// minus sign is not part of the match, so the result has no sign, and -1 means that no amount was
// found.
qint64 centsIn(const QString &text)
{
    static const QRegularExpression amount(QStringLiteral("(\\d[\\d,]*\\.\\d\\d)"));
    const QRegularExpressionMatch found = amount.match(text);
    return found.hasMatch() ? std::llround(found.captured(1).remove(u',').toDouble() * 100) : -1;
}

} // namespace

// One of four strips of an invoice that took 20 % off comes back: the totals the cashier sees take
// 20 % of that strip, add up to the refund, and the service takes the return with that discount.
TEST_P(InvoiceScreensScreenshot, AReturnsDiscountIsItsInvoicesPercentOfTheLinesReturnedAndItsRowsAddUp)
{
    // The fixed reply from SetUp carries no discount and other quantities, so this test serves its
    // own catalogue and installs DraftInvoiceDesk before a return is made.
    serveCatalogue(profileData(), {titledItem("PARA-500", "Paracetamol 500 mg"), titledItem("WATER-1L", "مياه معدنية 1 لتر")});
    DraftInvoiceDesk::install(service);
    service.onJson("GET", "/api/pos/invoice-details/INV-0001", discountedInvoice());
    for (const QSize size : {QSize(1280, 800), QSize(800, 1280)}) {
        SCOPED_TRACE(shape(size).toStdString());
        const auto returns = makeReturn();
        ASSERT_NE(scene.show(kReturnScene, size, {{"returns", QVariant::fromValue(returns.get())}, {"invoice", foundInvoice()}}), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return returns->stage() == QStringLiteral("loaded"); }, TestTime::limit(5000)));
        const CartLinePtr line = returns->cartObject()->lines().front();
        // One strip of the four sold. The quantity is checked and awaited before the return is
        // validated, so the validation sees the new count.
        line->setEnteredQuantity(1);
        await(returns->checkQuantity(line));
        QCoreApplication::processEvents();
        await(returns->validate());
        ASSERT_TRUE(returns->isValidated());
        // The refund follows from the rounded figures: 20 % of 13.67 is 2.734, shown as 2.73, and
        // 13.67 less 2.73 is 10.94.
        returns->amountFields()->setPaidText(QStringLiteral("10.94"));

        QQuickItem *totals = scene.find("returnTotals");
        ASSERT_NE(totals, nullptr);
        const auto *table = totals->property("table").value<POSPricingTable *>();
        QList<QQuickItem *> shown;
        textsIn(totals, shown);
        QHash<QString, qint64> seen;
        // Ties the model to the window: each row's text must appear word for word among the
        // visible texts. The cents are then filed under the row's title key, which is the same in
        // both languages.
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString value = table->data(table->index(row), POSPricingTable::ValueTextRole).toString();
            EXPECT_TRUE(std::ranges::any_of(shown, [&](const QQuickItem *text) { return text->property("text").toString() == value; }))
                << value.toStdString();
            seen.insert(table->rows().at(row).titleKey, centsIn(value));
        }
        EXPECT_EQ(seen.value("total"), 1367);
        EXPECT_EQ(seen.value("discount"), 273);
        EXPECT_EQ(seen.value("grand_total"), 1094);
        // The rows must add up as the cashier reads them, in rounded cents: 1367 - 273 = 1094.
        // Rounding each row on its own from exact figures could leave them a cent apart.
        EXPECT_EQ(seen.value("total") - seen.value("discount"), seen.value("grand_total"));
        scene.capture("return_discount_" + shape(size));

        scene.click(scene.find("createButton"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return returns->stage() == QStringLiteral("submitted"); }, TestTime::limit(10000)))
            << returns->stage().toStdString() << presenter.toasts.join(u'|').toStdString();
        // The last request is taken because the service keeps those of earlier checks and of the
        // size before; the submit is the one sent last.
        const QJsonObject sent = service.requestsTo("POST", "/api/pos/create-update-validate-draft-invoice").back().json().toObject();
        EXPECT_TRUE(sent.value("isSubmit").toBool());
        // The discount goes out as the rounded 2.73 that the screen showed and not as 2.734, so
        // the service and the cashier work with the same amount.
        EXPECT_DOUBLE_EQ(sent.value("grandTotalDiscountValue").toDouble(), 2.73);
        scene.close();
    }
}

// The service answers the return's submit with `answer` (a refusal or a lost answer), and the
// screen of each shape keeps saying so beside its buttons until the return is sent again.
TEST_P(InvoiceScreensScreenshot, WhatBecameOfTheLastSendStaysSaidUntilTheReturnIsSentAgain)
{
    const QString refusal = QStringLiteral("The return's discount of 10.94 is above the maximum of 2.73");
    struct Case
    {
        const char *name;
        // Called just before the create is pressed. It prepares the ledger for one submit alone,
        // so the second send of the same case goes through.
        std::function<void()> answer;
        QString stage;
        QString notice;
        QString resend;
    };
    // The cases differ in what the till can know. After a refusal the return is still being edited
    // and has to be created anew; after a lost answer it exists as created and the same one is
    // submitted again. The notices are built here because SetUp has already set the language they
    // must be in.
    const QList<Case> cases{
        {"refused", [&] { ledger.refuseSubmits(1, refusal); }, "loaded",
         POSTexts::text(QStringLiteral("return_refused"), {StringExtensions::isolated(refusal)}), "createButton"},
        {"answer lost", [&] { ledger.dropSubmitAnswers(1); }, "created", AppLocalizations::text(QStringLiteral("return_answer_lost")), "submitButton"},
    };
    for (const Case &c : cases) {
        for (const QSize size : {QSize(1280, 800), QSize(800, 1280)}) {
            SCOPED_TRACE(std::string(c.name) + ", " + shape(size).toStdString());
            const auto returns = makeReturn();
            showPartialReturn(*returns, size);
            c.answer();
            scene.click(scene.find("createButton"));
            // Asks for the stage, the end of loading and the exact notice together, and finds the
            // item anew at each call, so it can be polled now and asked again after the picture.
            const auto noticeShown = [&] {
                const QQuickItem *notice = scene.find("sendNotice");
                return returns->stage() == c.stage && !returns->state()->isLoading() && notice && notice->property("text").toString() == c.notice;
            };
            ASSERT_TRUE(QTest::qWaitFor(noticeShown, TestTime::limit(10000))) << returns->stage().toStdString();
            // The message must stand on the screen itself; a toast would vanish and leave the
            // cashier without the reason.
            EXPECT_TRUE(presenter.toasts.isEmpty()) << presenter.toasts.join(u'|').toStdString();
            scene.capture(QStringLiteral("return_%1_%2").arg(QString::fromLatin1(c.name).replace(u' ', u'_'), shape(size)));
            EXPECT_TRUE(noticeShown()) << "still said once a toast would have gone";

            // A refused return is checked again before it is created anew.
            if (!returns->isValidated() && returns->stage() == QStringLiteral("loaded"))
                scene.click(scene.find("validateButton"));
            // Holds at once for a return already created. A refused one has to pass its check
            // first, or the click below would meet a disabled button.
            ASSERT_TRUE(QTest::qWaitFor([&] { return returns->stage() != QStringLiteral("loaded") || returns->isValidated(); }, TestTime::limit(10000)));
            scene.click(scene.find(c.resend));
            ASSERT_TRUE(QTest::qWaitFor([&] { return returns->stage() == QStringLiteral("submitted"); }, TestTime::limit(10000)))
                << returns->stage().toStdString();
            // The notice speaks of the last send, so a send that succeeds must take it away.
            EXPECT_EQ(scene.find("sendNotice"), nullptr);
            const QString localId = returns->stateAs<POSReturnInvoiceSubmittedState>()->transaction.posTransactionId.value_or(QString());
            // However often it was sent, the service must hold this return once. In the lost case
            // the same id arrives twice, the send whose answer was lost and the second one, and a
            // new id on the second send would have made two returns.
            EXPECT_EQ(ledger.held().count(localId), 1u);
            EXPECT_EQ(ledger.arrivals().at(localId), c.stage == QStringLiteral("created") ? 2 : 1);
            scene.close();
        }
    }
}

// A refused return left as it is gives it up: nothing of it stays in the till to be counted or sent.
TEST_P(InvoiceScreensScreenshot, LeavingARefusedReturnLeavesNothingOfItInTheTill)
{
    const auto returns = makeReturn();
    showPartialReturn(*returns, QSize(1280, 800));
    // One submit alone is refused, and the return is not sent again in this test, so what is
    // counted below is what the refusal and the leaving left behind.
    ledger.refuseSubmits(1, QStringLiteral("Invoice is locked"));
    scene.click(scene.find("createButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("sendNotice") != nullptr && !returns->state()->isLoading(); }, TestTime::limit(10000)));
    // Closing the window is the leaving: no button is pressed to discard the return, so the till
    // has to be rid of it without one.
    scene.close();
    auto stored = await(till.manager->databaseController().getPOSTransactionRepository());
    // Both readings matter, as they feed different things: the shift's transactions would be
    // counted in its totals, and the unsynced ones would hold up or be sent by a later sync.
    EXPECT_TRUE(await(stored->getShiftTransactions(QStringLiteral("SHIFT-1"))).isEmpty());
    EXPECT_EQ(await(stored->getUnsyncedShiftTransactionCount(QStringLiteral("SHIFT-1"))), 0);
    // The service holds nothing either, so till and service agree that this return never took
    // place.
    EXPECT_TRUE(ledger.held().empty());
}
