#include "pos_v3/components/items/item_description_html.h"
#include "pos_v3/components/items/item_details_controller.h"

#include "pos_v3/controllers/pos_texts.h"
#include "support/await.h"
#include "support/pos_session_fixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

POSItem drug()
{
    POSItem item(QStringLiteral("AMOX"), QStringLiteral("Amoxicillin 500 mg"));
    item.itemGroup = LocalizedObject(QStringLiteral("G-1"), QStringLiteral("Antibiotics"));
    item.priceListRate = 85;
    item.quantity = 12;
    item.defaultUOM = QStringLiteral("Box");
    item.maxAllowedDiscountPercent = 10;
    ItemDrugInfo info;
    info.manufacturingCompany = QStringLiteral("Nile Pharma");
    info.country1 = QStringLiteral("Egypt");
    info.shapeType = QStringLiteral("Capsule");
    info.genericName = QStringLiteral("Amoxicillin");
    info.contractingClassification = QString();
    info.refrigeratorClass = true;
    info.arabicName = QStringLiteral("أموكسيسيلين");
    item.drugInfo = info;
    return item;
}

ItemDetailsController::Setup setupFor(const POSItem &item, const QString &type = QStringLiteral("Sales"))
{
    ItemDetailsController::Setup setup;
    setup.item = item;
    setup.currency = LocalizedObject(QStringLiteral("EGP"), QStringLiteral("EGP"));
    setup.warehouse = QStringLiteral("Main Store");
    setup.transactionType = type;
    return setup;
}

QStringList titles(const QVariantList &rows)
{
    QStringList result;
    for (const QVariant &row : rows)
        result << row.toMap().value(QStringLiteral("title")).toString();
    return result;
}

QString valueOf(const QVariantList &rows, const QString &key)
{
    for (const QVariant &row : rows) {
        if (row.toMap().value(QStringLiteral("title")) == POSTexts::text(key))
            return row.toMap().value(QStringLiteral("value")).toString();
    }
    return QStringLiteral("<missing>");
}

class ItemDetailsControllerTest : public ::testing::Test
{
protected:
    void SetUp() override { POSSessionFixture::useEnglish(); }
};

} // namespace

TEST_F(ItemDetailsControllerTest, DrugBoxesShowOnlyWithAValueAndTheCapsReadWithAPoint)
{
    const ItemDetailsController details(setupFor(drug()));
    const QVariantList boxes = details.landscapeBoxes();
    EXPECT_EQ(titles(boxes), (QStringList{POSTexts::text(QStringLiteral("price")), POSTexts::text(QStringLiteral("item_group")),
                                          POSTexts::text(QStringLiteral("warehouse")), POSTexts::text(QStringLiteral("available_qty")),
                                          POSTexts::text(QStringLiteral("default_uom")), POSTexts::text(QStringLiteral("max_discount")),
                                          POSTexts::text(QStringLiteral("max_allowed")), POSTexts::text(QStringLiteral("shape_type")),
                                          POSTexts::text(QStringLiteral("generic_name"))}));
    EXPECT_EQ(valueOf(boxes, QStringLiteral("price")), QStringLiteral("85.00 EGP"));
    EXPECT_EQ(valueOf(boxes, QStringLiteral("max_discount")), QStringLiteral("10.00 %"));
    EXPECT_EQ(valueOf(boxes, QStringLiteral("max_allowed")), QString());
    EXPECT_EQ(details.arabicName(), QStringLiteral("أموكسيسيلين"));

    POSItem plain = drug();
    plain.drugInfo.reset();
    plain.maxAllowedQtyPerTransaction = 3;
    const ItemDetailsController other(setupFor(plain, QStringLiteral("Returns")));
    EXPECT_EQ(other.landscapeBoxes().size(), 7);
    EXPECT_EQ(valueOf(other.landscapeBoxes(), QStringLiteral("max_allowed")), QStringLiteral("3.0"));
    EXPECT_EQ(valueOf(other.landscapeBoxes(), QStringLiteral("available_qty")), QString());
    EXPECT_TRUE(other.portraitSalesRows().isEmpty());
    EXPECT_EQ(other.arabicName(), QString());
}

TEST_F(ItemDetailsControllerTest, ThePharmacyPageLeavesOutWhatIsNotThere)
{
    const ItemDetailsController details(setupFor(drug()));
    EXPECT_EQ(titles(details.pharmacyRows()),
              (QStringList{POSTexts::text(QStringLiteral("manufacturing_company")),
                           POSTexts::text(QStringLiteral("drug_info_country"), {QStringLiteral("1")}),
                           POSTexts::text(QStringLiteral("shape_type")), POSTexts::text(QStringLiteral("refrigerator_class")),
                           POSTexts::text(QStringLiteral("fast_moving_item"))}));
    EXPECT_EQ(valueOf(details.pharmacyRows(), QStringLiteral("refrigerator_class")), POSTexts::text(QStringLiteral("yes")));

    POSItem plain = drug();
    plain.drugInfo.reset();
    const ItemDetailsController other(setupFor(plain));
    const QVariantList rows = other.pharmacyRows();
    EXPECT_EQ(titles(rows), (QStringList{POSTexts::text(QStringLiteral("refrigerator_class")),
                                         POSTexts::text(QStringLiteral("fast_moving_item"))}));
    EXPECT_EQ(valueOf(rows, QStringLiteral("fast_moving_item")), POSTexts::text(QStringLiteral("no")));
}

TEST_F(ItemDetailsControllerTest, ADescriptionKeepsItsTextButRunsAndLoadsNothing)
{
    struct Case
    {
        const char *name;
        QString html;
        QString kept;
        QStringList gone;
    };
    const QList<Case> cases{
        {"script", QStringLiteral("<p>Take <b>twice</b> a day</p><script>alert('x')</script>"), QStringLiteral("twice"),
         {QStringLiteral("alert"), QStringLiteral("<script")}},
        {"remote picture", QStringLiteral("<p>Pack</p><img src=\"http://tracker.example/p.png\">"), QStringLiteral("Pack"),
         {QStringLiteral("tracker.example"), QStringLiteral("<img")}},
        {"outside style sheet", QStringLiteral("<link rel=\"stylesheet\" href=\"http://cdn.example/s.css\"><p>Store cool</p>"),
         QStringLiteral("Store cool"), {QStringLiteral("cdn.example")}},
        {"plain text", QStringLiteral("Keep out of reach"), QStringLiteral("Keep out of reach"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString clean = ItemDescriptionHtml::sanitize(c.html);
        EXPECT_TRUE(clean.contains(c.kept)) << clean.toStdString();
        for (const QString &gone : c.gone)
            EXPECT_FALSE(clean.contains(gone)) << clean.toStdString();
    }
}

TEST_F(ItemDetailsControllerTest, AddToCartRunsTheActionThenClosesAndClearsTheSelection)
{
    QStringList steps;
    ItemDetailsController::Setup setup = setupFor(drug());
    setup.addToCart = [&steps]() -> QCoro::Task<> {
        steps << QStringLiteral("added");
        co_return;
    };
    setup.clearSelection = [&steps] { steps << QStringLiteral("cleared"); };
    ItemDetailsController details(std::move(setup));
    QSignalSpy closed(&details, &ItemDetailsController::closed);
    await(details.onAddToCart());
    EXPECT_EQ(steps, (QStringList{QStringLiteral("added"), QStringLiteral("cleared")}));
    EXPECT_EQ(closed.count(), 1);
}
