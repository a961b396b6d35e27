#include "held_service.h"

namespace {

// What the service serves of its stock now, as a till reads it at sign-in and on an item's card.
class ServedStockTest : public HeldService
{
protected:
    double itemStock(const QString &code)
    {
        for (const QJsonValue item : get(QStringLiteral("/api/pos/masterdata/items")).data().value(QStringLiteral("items")).toArray()) {
            if (item[QStringLiteral("id")].toString() == code)
                return item[QStringLiteral("quantity")].toDouble();
        }
        return -1;
    }

    QJsonObject profileRow(const QString &list, const QString &key, const QString &value)
    {
        for (const QJsonValue row : get(QStringLiteral("/api/pos/masterdata")).data().value(list).toArray()) {
            if (row[key].toString() == value)
                return row.toObject();
        }
        return {};
    }

    // The stock lookup's quantity of the item, and in the profile's own warehouse.
    std::pair<double, double> lookedUp(const QString &code)
    {
        const Answer answer = post(QStringLiteral("/api/pos/stock-item-availiabilty"), {{QStringLiteral("Items"), QJsonArray{code}}});
        const QJsonObject item = answer.data().value(QStringLiteral("items")).toArray().at(0).toObject();
        double own = -1;
        for (const QJsonValue store : item.value(QStringLiteral("warehouseStock")).toArray()) {
            if (store[QStringLiteral("warehouse")].toString() == QStringLiteral("Main Store"))
                own = store[QStringLiteral("qty")].toDouble();
        }
        return {item.value(QStringLiteral("qty")).toDouble(), own};
    }
};

} // namespace

// Sales lower the stock the service serves and deliver their serials; returns raise it and make
// their serials available again; a serial delivered is not sold twice; a sale or return arriving again
// under its local id moves nothing more.
TEST_F(ServedStockTest, SalesLowerTheServedStockAndDeliverSerialsWhileReturnsRaiseItAndFreeThem)
{
    const QJsonObject water40 = record(QStringLiteral("SALE-1"), Way::Synced, {line(QStringLiteral("WATER-1L"), 40)});
    const QJsonObject phone = line(QStringLiteral("PHONE-X"), 1, QStringLiteral("Unit"), {}, QStringLiteral("SN-0002"));
    const QString soldAlready = QStringLiteral("Serial number SN-0002 of item PHONE-X has been sold already");
    struct Step
    {
        const char *name;
        QJsonObject sale;
        QString refusal; // empty when taken
        double water, strips, batch, phones;
        QString serial;
    };
    const Step steps[] = {
        {"forty bottles by the sync", water40, {}, 80, 40, 30, 2, "Active"},
        {"the same sale again", water40, {}, 80, 40, 30, 2, "Active"},
        {"a box of three strips of the batch",
         record(QStringLiteral("SALE-2"), Way::Submitted, {line(QStringLiteral("PARA-500"), 1, QStringLiteral("Box"), QStringLiteral("B-2025-01"))}),
         {}, 80, 37, 27, 2, "Active"},
        {"the second phone", record(QStringLiteral("SALE-3"), Way::Submitted, {phone}), {}, 80, 37, 27, 1, "Delivered"},
        {"the second phone again, checked", record(QStringLiteral("SALE-4"), Way::Checked, {phone}), soldAlready, 80, 37, 27, 1, "Delivered"},
        {"the second phone again by the sync", record(QStringLiteral("SALE-5"), Way::Synced, {phone}), soldAlready, 80, 37, 27, 1, "Delivered"},
        {"the phone returned by items", record(QStringLiteral("RET-1"), Way::Synced, {phone}, true), {}, 80, 37, 27, 2, "Active"},
        {"the phone sold once more", record(QStringLiteral("SALE-6"), Way::Submitted, {phone}), {}, 80, 37, 27, 1, "Delivered"},
        {"ten bottles returned by items",
         record(QStringLiteral("RET-2"), Way::Submitted, {line(QStringLiteral("WATER-1L"), 10, QStringLiteral("Unit"))}, true), {}, 90, 37, 27, 1,
         "Delivered"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        const Answer answer = send(step.sale);
        EXPECT_EQ(answer.status, step.refusal.isEmpty() ? 200 : 400) << QJsonDocument(answer.body).toJson().toStdString();
        EXPECT_EQ(answer.error(), step.refusal);
        EXPECT_EQ(itemStock(QStringLiteral("WATER-1L")), step.water);
        EXPECT_EQ(itemStock(QStringLiteral("PARA-500")), step.strips);
        EXPECT_EQ(profileRow(QStringLiteral("batches"), QStringLiteral("batchId"), QStringLiteral("B-2025-01"))[QStringLiteral("batchQty")].toDouble(),
                  step.batch);
        EXPECT_EQ(itemStock(QStringLiteral("PHONE-X")), step.phones);
        EXPECT_EQ(profileRow(QStringLiteral("serials"), QStringLiteral("serialNumber"), QStringLiteral("SN-0002"))[QStringLiteral("status")].toString(),
                  step.serial);
    }
    EXPECT_EQ(profileRow(QStringLiteral("serials"), QStringLiteral("serialNumber"), QStringLiteral("SN-0001"))[QStringLiteral("status")].toString(),
              QStringLiteral("Active"));
    // The stock lookup of an item's card tells the same, in the profile's own warehouse; another
    // branch's stock is not this till's to move.
    EXPECT_EQ(lookedUp(QStringLiteral("WATER-1L")).first, 90);
    EXPECT_EQ(lookedUp(QStringLiteral("PARA-500")), (std::pair<double, double>{37, 37}));
    const QJsonArray branches = post(QStringLiteral("/api/pos/stock-item-availiabilty"), {{QStringLiteral("Items"), QJsonArray{QStringLiteral("PARA-500")}}})
                                    .data()[QStringLiteral("items")][0][QStringLiteral("warehouseStock")].toArray();
    ASSERT_EQ(branches.size(), 2);
    EXPECT_EQ(branches.at(1)[QStringLiteral("qty")].toDouble(), 12.5);
}
