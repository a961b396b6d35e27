/*
 * Scripts JSON answers on a fake HTTP service, lets the stock controller fetch against them and
 * checks the state, the rows and the error text it ends with. Answers are built from the inside
 * out: warehouses go into items, items into the response envelope, which is registered for the
 * stock path before the controller is asked to fetch. The fixture's presenter records the pop-ups
 * raised by failures. The last suite goes through the real pop-up in a window instead, in two
 * languages and two window shapes, and polls the list on screen because nothing there can be
 * awaited.
 */
#include "pos_v3/available_qty/item_stock_controller.h"

#include "pos_v3/controllers/pos_texts.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_service_test.h"
#include "support/pos_session_fixture.h"
#include "support/scene_window.h"
#include "support/window_settling.h"
#include "controls/app_dialog_service.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Spelled letter for letter as the controller posts it. The path is the key both for scripting an
// answer and for finding the sent request, so a changed letter here would leave the first test
// with no request to count.
const QString kStockPath = QStringLiteral("/api/pos/stock-item-availiabilty");

// Success and refusal share this shape and differ only in data and errorMessage. The HTTP status
// is not part of it and is passed to onJson separately.
QJsonObject envelope(const QJsonValue &data, const QJsonValue &error = QJsonValue::Null)
{
    return {{QStringLiteral("data"), data}, {QStringLiteral("errorMessage"), error}, {QStringLiteral("message"), QJsonValue::Null},
            {QStringLiteral("validationErrors"), QJsonArray()}};
}

// The item's own qty stays at 1 and no test reads it; the quantities under test are those inside
// warehouseStock.
QJsonObject stockItem(const QString &code, const QJsonArray &warehouses)
{
    return {{QStringLiteral("itemCode"), code}, {QStringLiteral("qty"), 1}, {QStringLiteral("warehouseStock"), warehouses}};
}

// Uses the same code as controller() does by default, so the answer matches the asked item. An
// empty array gives an item without warehouses, which is a different case from an answer without
// items.
QJsonObject stockOf(const QJsonArray &warehouses)
{
    return {{QStringLiteral("items"), QJsonArray{stockItem(QStringLiteral("PARA-500"), warehouses)}}};
}

QJsonObject warehouse(const QString &name, double qty)
{
    return {{QStringLiteral("warehouse"), name}, {QStringLiteral("qty"), qty}};
}

// The stock pop-up's controller against the fake service: found stock, empty answers, refusals and
// a lost connection.
class ItemStockControllerTest : public POSServiceTest
{
protected:
    // The base set-up comes first and English after it. The screenshot suite relies on this order
    // when it puts its own language on top.
    void SetUp() override
    {
        POSServiceTest::SetUp();
        POSSessionFixture::useEnglish();
    }

    // The code doubles as the item's title, and the unauthorized callback is a coroutine that
    // finishes at once, so only the presenter can show what a failure did.
    std::unique_ptr<ItemStockController> controller(const QString &code = QStringLiteral("PARA-500"))
    {
        return std::make_unique<ItemStockController>(model, makeLogger(QStringLiteral("StockWarehouseScreen")),
                                                     POSItem(code, code), UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }));
    }

    // Keeps the order of the rows, so comparing the result checks order as well as content. It is
    // static because the screenshot test calls it from a lambda that captures nothing.
    static QStringList warehousesOf(const QVariantList &rows)
    {
        QStringList names;
        for (const QVariant &row : rows)
            names << row.toMap().value(QStringLiteral("warehouse")).toString();
        return names;
    }

    // Shared by the controllers a test creates. They are locals of the test body and so are gone
    // before this member is destroyed.
    FakePolicyPresenter presenter;
};

} // namespace

// One quantity above zero, one below and one at zero: only -3 may carry the negative flag, and 0
// must still be written as 0.0.
TEST_F(ItemStockControllerTest, TheFirstItemsWarehousesShowInOrderWithTheirSign)
{
    service.onJson(QStringLiteral("POST"), kStockPath,
                   envelope(stockOf({warehouse(QStringLiteral("Maadi branch"), 12), warehouse(QStringLiteral("Nasr City"), -3),
                                     warehouse(QStringLiteral("Heliopolis"), 0)})));
    auto stock = controller();
    // Creating the controller does not start the fetch; the state stays initial until the call
    // below.
    EXPECT_EQ(stock->stateName(), QStringLiteral("ItemStockInitialState"));
    await(stock->getItemStockInOtherWarehouses(POSSessionFixture::kProfile));
    ASSERT_TRUE(stock->isLoaded());
    EXPECT_FALSE(stock->isLoading());
    const QVariantList rows = stock->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toMap().value(QStringLiteral("warehouse")), QStringLiteral("Maadi branch"));
    EXPECT_EQ(rows[0].toMap().value(QStringLiteral("qtyText")), QStringLiteral("12.0"));
    EXPECT_EQ(rows[1].toMap().value(QStringLiteral("negative")), true);
    EXPECT_EQ(rows[2].toMap().value(QStringLiteral("qtyText")), QStringLiteral("0.0"));
    EXPECT_EQ(rows[2].toMap().value(QStringLiteral("negative")), false);
    const auto sent = service.requestsTo(QStringLiteral("POST"), kStockPath);
    // Stops the test here if the count is wrong, since the next line reads sent[0]. It also shows
    // that one fetch sends one request.
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject body = sent[0].json().toObject();
    EXPECT_EQ(body.value(QStringLiteral("requestedType")), QStringLiteral("OtherWarehouses"));
    EXPECT_EQ(body.value(QStringLiteral("posProfileId")), POSSessionFixture::kProfile);
    // The request key is Items with a capital, while the answer uses items. JSON keys are
    // case-sensitive, so the two must not be made alike.
    EXPECT_EQ(body.value(QStringLiteral("Items")).toArray(), QJsonArray{QStringLiteral("PARA-500")});
}

// Rows are chosen by item code and not by position. The answer is the same in the three cases and
// only the asked code changes, so a controller that always took the first item would fail the
// first case.
TEST_F(ItemStockControllerTest, TheAskedItemsWarehousesShowWhereverItStandsInTheAnswer)
{
    const QJsonObject water = stockItem(QStringLiteral("WATER-1L"), {warehouse(QStringLiteral("Water depot"), 80)});
    const QJsonObject para = stockItem(QStringLiteral("PARA-500"), {warehouse(QStringLiteral("Maadi branch"), 12)});
    struct Case
    {
        const char *name;
        QString asked;
        QJsonArray items;
        QStringList shown;
    };
    const QList<Case> cases{
        {"asked item second", QStringLiteral("PARA-500"), {water, para}, {QStringLiteral("Maadi branch")}},
        {"asked item first", QStringLiteral("WATER-1L"), {water, para}, {QStringLiteral("Water depot")}},
        // An answer naming no item by its code still says something of it: the first.
        {"code not in the answer", QStringLiteral("IBU-200"), {water, para}, {QStringLiteral("Water depot")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.onJson(QStringLiteral("POST"), kStockPath, envelope(QJsonObject{{QStringLiteral("items"), c.items}}));
        // A new controller for each case, so rows loaded for the previous code cannot satisfy this
        // one.
        auto stock = controller(c.asked);
        await(stock->getItemStockInOtherWarehouses(POSSessionFixture::kProfile));
        ASSERT_TRUE(stock->isLoaded());
        EXPECT_EQ(warehousesOf(stock->rows()), c.shown);
    }
}

// The service the app runs against answers for the items it is asked about, as the real one does.
TEST_F(ItemStockControllerTest, TheServiceAnswersForTheItemsItIsAskedAbout)
{
    struct Case
    {
        QStringList asked;
        QStringList answered;
        QStringList shown;
    };
    // No answer is scripted here, so these are the fake service's built-in ones. WATER-1L is
    // answered but has no warehouses, while NO-SUCH-ITEM is missing from the answer altogether;
    // both end as an empty table. In the third case the controller asks for WATER-1L alone, so
    // nothing of PARA-500 shows.
    const QList<Case> cases{
        {{QStringLiteral("PARA-500")}, {QStringLiteral("PARA-500")}, {QStringLiteral("Main Store"), QStringLiteral("فرع المعادي")}},
        {{QStringLiteral("WATER-1L")}, {QStringLiteral("WATER-1L")}, {}},
        {{QStringLiteral("WATER-1L"), QStringLiteral("PARA-500")}, {QStringLiteral("WATER-1L"), QStringLiteral("PARA-500")}, {}},
        {{QStringLiteral("NO-SUCH-ITEM")}, {}, {}},
    };
    // The client is called directly because it takes several codes at once, whereas a controller
    // is opened for one item.
    const POSClient client(makeLogger(QStringLiteral("StockTest")), model);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked.join(QLatin1Char(',')).toStdString());
        const auto reply = await(client.getStockItemsAvailability(c.asked, POSSessionFixture::kProfile, QStringLiteral("OtherWarehouses")));
        ASSERT_TRUE(reply.isSuccess && reply.data);
        QStringList answered;
        for (const POSStockItemOutputModel &item : reply.data->items)
            answered << item.itemCode;
        EXPECT_EQ(answered, c.answered);
        auto stock = controller(c.asked.constFirst());
        await(stock->getItemStockInOtherWarehouses(POSSessionFixture::kProfile));
        EXPECT_EQ(warehousesOf(stock->rows()), c.shown);
    }
}

// An empty answer counts as loaded and a refusal as an error, and the rows are empty either way,
// so only the state and the message tell them apart.
TEST_F(ItemStockControllerTest, EmptyAnswersGiveAnEmptyTableAndFailuresTheirMessage)
{
    struct Case
    {
        const char *name;
        QJsonObject answer;
        int status;
        bool loaded;
        QString message;
    };
    // The service's own text wins when there is one; a 500 without text falls back to the general
    // error text. The empty braces give a null QString, which compares equal to an empty message.
    const QList<Case> cases{
        {"no warehouses", envelope(stockOf({})), 200, true, {}},
        {"no items at all", envelope(QJsonObject{{QStringLiteral("items"), QJsonArray()}}), 200, true, {}},
        {"the service refuses", envelope(QJsonValue::Null, QStringLiteral("Profile closed")), 400, false, QStringLiteral("Profile closed")},
        {"a failure without text", envelope(QJsonValue::Null), 500, false, POSTexts::text(QStringLiteral("error"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.onJson(QStringLiteral("POST"), kStockPath, c.answer, c.status);
        auto stock = controller();
        await(stock->getItemStockInOtherWarehouses(POSSessionFixture::kProfile));
        EXPECT_EQ(stock->isLoaded(), c.loaded);
        EXPECT_EQ(stock->isError(), !c.loaded);
        EXPECT_TRUE(stock->rows().isEmpty());
        EXPECT_EQ(stock->errorMessage(), c.message);
    }
}

TEST_F(ItemStockControllerTest, NoConnectionShowsThePolicyPopupAndTheErrorPanel)
{
    // Stopped before the fetch, so the request meets no server at all. That raises the pop-up once
    // and also leaves the controller in its error state with the general text.
    service.stop();
    auto stock = controller();
    await(stock->getItemStockInOtherWarehouses(POSSessionFixture::kProfile));
    EXPECT_TRUE(stock->isError());
    EXPECT_EQ(stock->errorMessage(), POSTexts::text(QStringLiteral("error")));
    EXPECT_EQ(presenter.noInternetPopups.size(), 1u);
}

class ItemStockScreenshot : public ItemStockControllerTest, public ::testing::WithParamInterface<const char *>
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }
    // The language must be set after the base set-up, which would otherwise put English back and
    // make the Arabic run a second English one.
    void SetUp() override
    {
        ItemStockControllerTest::SetUp();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
    }
    // The localizations object is a singleton that outlives the test, so a language left on Arabic
    // would reach whichever test runs next.
    void TearDown() override
    {
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
        ItemStockControllerTest::TearDown();
    }
};

TEST_P(ItemStockScreenshot, TheStockTableInBothShapes)
{
    // Another item answered first: the pop-up still shows the warehouses of the item it was opened for.
    const QJsonObject para = stockItem(QStringLiteral("PARA-500"), {warehouse(QStringLiteral("Maadi branch"), 12),
                                                                    warehouse(QStringLiteral("فرع مدينة نصر"), -3),
                                                                    warehouse(QStringLiteral("Heliopolis warehouse on the long road past the ring road"), 0)});
    const QJsonObject water = stockItem(QStringLiteral("WATER-1L"), {warehouse(QStringLiteral("Water depot"), 80)});
    service.onJson(QStringLiteral("POST"), kStockPath, envelope(QJsonObject{{QStringLiteral("items"), QJsonArray{water, para}}}));
    // Gives an empty list both when the pop-up is not there yet and when it has no rows, so the
    // polling below needs no separate check for the missing item.
    const auto shown = [](const SceneWindow &scene) {
        const QQuickItem *list = scene.find(QStringLiteral("warehouseStock"));
        return list ? warehousesOf(list->property("model").toList()) : QStringList();
    };
    SceneWindow scene;
    ASSERT_NE(scene.show(QString(), QSize(1200, 800)), nullptr);
    ItemStockController::show(model, POSItem(QStringLiteral("PARA-500"), QStringLiteral("Paracetamol")), POSSessionFixture::kProfile,
                              UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }));
    // The pop-up loads while the event loop runs, so the test polls for rows, for up to 5000 ms.
    const auto loaded = [&] { return !shown(scene).isEmpty(); };
    const auto seen = [&] { return shown(scene).join(QLatin1Char(',')); };
    ASSERT_TRUE(TestTime::waitUntil(loaded, 5000, seen));
    scene.capture(QStringLiteral("item_stock_landscape"));
    EXPECT_EQ(shown(scene).value(0), QStringLiteral("Maadi branch"));
    // Closed before the resize, so that the portrait picture comes from a newly opened pop-up and
    // the old list cannot end the second wait early.
    AppDialogService::current()->closeTopmost();
    scene.window()->resize(480, 900);
    ASSERT_TRUE(WindowSettling::settle(*scene.window()));
    ItemStockController::show(model, POSItem(QStringLiteral("PARA-500"), QStringLiteral("Paracetamol")), POSSessionFixture::kProfile,
                              UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }));
    ASSERT_TRUE(TestTime::waitUntil(loaded, 5000, seen));
    scene.capture(QStringLiteral("item_stock_portrait"));
    EXPECT_EQ(shown(scene).value(0), QStringLiteral("Maadi branch"));
    AppDialogService::current()->closeTopmost();
    ASSERT_TRUE(WindowSettling::settle(*scene.window()));
    scene.close();
}

// Runs the test once per language. The warehouse names come from the scripted answer and are not
// translated, so the same expectations hold in both runs.
INSTANTIATE_TEST_SUITE_P(Languages, ItemStockScreenshot, ::testing::Values("en", "ar"));
