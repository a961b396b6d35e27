#include "draft_invoice_desk.h"
#include "fake_service.h"
#include "pos_routes.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

// The demo catalogue (pos_routes.json): VAT 14 % on top and a stamp tax of 0.5 % in the rate; a
// strip of PARA-500 of batch B-2025-01 costs 12 and a box holds three; WATER-1L costs 7.25.

namespace {

QJsonObject pricedLine(const QString &id, double quantity, const QString &uom, const QString &batch = {}, double discount = 0)
{
    return {{"id", id},           {"quantity", quantity}, {"lineNumber", 0},
            {"rate", 1.0},        {"totalAppliedDiscountValue", discount},
            {"serialNumber", QJsonValue::Null},
            {"batchNumber", batch.isEmpty() ? QJsonValue::Null : QJsonValue(batch)},
            {"uom", uom}};
}

} // namespace

TEST(SyncedSalePricing, ASyncedSaleComesToWhatItsDraftCameTo)
{
    // One box of three strips of batch B-2025-01 at 5 % off, and three bottles at 0.25 off each;
    // the sync carries them in strips and bottles at the rates the till charged.
    FakeService service(QStringLiteral("key"));
    ASSERT_TRUE(PosRoutes::install(service));
    const QJsonObject draft{{"items", QJsonArray{pricedLine(QStringLiteral("PARA-500"), 1, QStringLiteral("Box"), QStringLiteral("B-2025-01"), 1.8),
                                                 pricedLine(QStringLiteral("WATER-1L"), 3, QStringLiteral("Unit"), {}, 0.25)}},
                            {"grandTotalDiscountPercentage", 10.0},
                            {"grandTotalDiscountValue", 0.0}};
    const auto synced = [](const QString &id, double quantity, double rate, double discount, const QString &batch = {}) {
        return QJsonObject{{"id", id}, {"lineNumber", 1}, {"quantity", quantity}, {"rate", rate}, {"totalAppliedDiscountValue", discount},
                           {"batchNumber", batch.isEmpty() ? QJsonValue::Null : QJsonValue(batch)}};
    };
    const QJsonObject sale{{"items", QJsonArray{synced(QStringLiteral("PARA-500"), 3, 12, 0.6, QStringLiteral("B-2025-01")),
                                                synced(QStringLiteral("WATER-1L"), 3, 7.25, 0.25)}},
                           {"grandTotalDiscountPercentage", 10.0},
                           {"grandTotalDiscountValue", 0.0}};
    const auto online = DraftInvoiceDesk::priceDraft(service, draft);
    const auto offline = DraftInvoiceDesk::priceSynced(service, sale);
    ASSERT_TRUE(std::holds_alternative<DraftInvoiceDesk::PricedSale>(online));
    ASSERT_TRUE(std::holds_alternative<DraftInvoiceDesk::PricedSale>(offline));
    const auto &a = std::get<DraftInvoiceDesk::PricedSale>(online);
    const auto &b = std::get<DraftInvoiceDesk::PricedSale>(offline);
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (size_t i = 0; i < a.lines.size(); ++i) {
        EXPECT_DOUBLE_EQ(a.lines[i].netAmount, b.lines[i].netAmount) << i;
        EXPECT_DOUBLE_EQ(a.lines[i].amount, b.lines[i].amount) << i;
    }
    EXPECT_EQ(a.taxes, b.taxes);
    EXPECT_DOUBLE_EQ(a.itemsTotal, b.itemsTotal);
    EXPECT_DOUBLE_EQ(a.discountAmount, b.discountAmount);
    EXPECT_DOUBLE_EQ(a.grandTotal, b.grandTotal);
    EXPECT_DOUBLE_EQ(a.lines[0].netAmount, 34.03);

    QJsonObject unknown = sale;
    unknown.insert("items", QJsonArray{synced(QStringLiteral("NOPE-1"), 1, 1, 0)});
    EXPECT_TRUE(std::holds_alternative<QString>(DraftInvoiceDesk::priceSynced(service, unknown)));
}
