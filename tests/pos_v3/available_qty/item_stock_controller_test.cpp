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

const QString kStockPath = QStringLiteral("/api/pos/stock-item-availiabilty");

QJsonObject envelope(const QJsonValue &data, const QJsonValue &error = QJsonValue::Null)
{
    return {{QStringLiteral("data"), data}, {QStringLiteral("errorMessage"), error}, {QStringLiteral("message"), QJsonValue::Null},
            {QStringLiteral("validationErrors"), QJsonArray()}};
}

QJsonObject stockOf(const QJsonArray &warehouses)
{
    return {{QStringLiteral("items"), QJsonArray{QJsonObject{{QStringLiteral("itemCode"), QStringLiteral("PARA-500")},
                                                             {QStringLiteral("qty"), 1},
                                                             {QStringLiteral("warehouseStock"), warehouses}}}}};
}

QJsonObject warehouse(const QString &name, double qty)
{
    return {{QStringLiteral("warehouse"), name}, {QStringLiteral("qty"), qty}};
}

// The stock pop-up's controller against the fake service, which plays each answer of the Part.
class ItemStockControllerTest : public POSServiceTest
{
protected:
    void SetUp() override
    {
        POSServiceTest::SetUp();
        POSSessionFixture::useEnglish();
    }

    std::unique_ptr<ItemStockController> controller()
    {
        return std::make_unique<ItemStockController>(model, makeLogger(QStringLiteral("StockWarehouseScreen")),
                                                     POSItem(QStringLiteral("PARA-500"), QStringLiteral("Paracetamol")),
                                                     UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }));
    }

    FakePolicyPresenter presenter;
};

} // namespace

TEST_F(ItemStockControllerTest, TheFirstItemsWarehousesShowInOrderWithTheirSign)
{
    service.onJson(QStringLiteral("POST"), kStockPath,
                   envelope(stockOf({warehouse(QStringLiteral("Maadi branch"), 12), warehouse(QStringLiteral("Nasr City"), -3),
                                     warehouse(QStringLiteral("Heliopolis"), 0)})));
    auto stock = controller();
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
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject body = sent[0].json().toObject();
    EXPECT_EQ(body.value(QStringLiteral("requestedType")), QStringLiteral("OtherWarehouses"));
    EXPECT_EQ(body.value(QStringLiteral("posProfileId")), POSSessionFixture::kProfile);
    EXPECT_EQ(body.value(QStringLiteral("Items")).toArray(), QJsonArray{QStringLiteral("PARA-500")});
}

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
    void SetUp() override
    {
        ItemStockControllerTest::SetUp();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
    }
    void TearDown() override
    {
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
        ItemStockControllerTest::TearDown();
    }
};

TEST_P(ItemStockScreenshot, TheStockTableInBothShapes)
{
    service.onJson(QStringLiteral("POST"), kStockPath,
                   envelope(stockOf({warehouse(QStringLiteral("Maadi branch"), 12), warehouse(QStringLiteral("فرع مدينة نصر"), -3),
                                     warehouse(QStringLiteral("Heliopolis warehouse on the long road past the ring road"), 0)})));
    SceneWindow scene;
    ASSERT_NE(scene.show(QString(), QSize(1200, 800)), nullptr);
    ItemStockController::show(model, POSItem(QStringLiteral("PARA-500"), QStringLiteral("Paracetamol")), POSSessionFixture::kProfile,
                              UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }));
    scene.capture(QStringLiteral("item_stock_landscape"));
    AppDialogService::current()->closeTopmost();
    scene.window()->resize(480, 900);
    ASSERT_TRUE(WindowSettling::settle(*scene.window()));
    ItemStockController::show(model, POSItem(QStringLiteral("PARA-500"), QStringLiteral("Paracetamol")), POSSessionFixture::kProfile,
                              UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }));
    scene.capture(QStringLiteral("item_stock_portrait"));
    AppDialogService::current()->closeTopmost();
    ASSERT_TRUE(WindowSettling::settle(*scene.window()));
    scene.close();
}

INSTANTIATE_TEST_SUITE_P(Languages, ItemStockScreenshot, ::testing::Values("en", "ar"));
