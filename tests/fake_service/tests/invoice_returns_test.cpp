#include "held_service.h"

#include <cmath>

namespace {

qint64 inCents(double amount)
{
    return std::llround(amount * 100);
}

// A sale of two strips of batch B-2025-01, each on a line of its own, and a bottle, at 10 % off:
// 35.60 less 3.56 comes to 32.04.
class InvoiceReturnsTest : public HeldService
{
protected:
    void SetUp() override
    {
        HeldService::SetUp();
        const QJsonObject sold = record(QStringLiteral("SOLD-1"), Way::Submitted, {strip(), strip(), bottle()}, false, {}, 10, 3.56);
        ASSERT_EQ(send(sold).status, 200);
        invoice = invoiceOf(QStringLiteral("SOLD-1"));
        ASSERT_FALSE(invoice.isEmpty());
        const QJsonObject details = get(QStringLiteral("/api/pos/invoice-details/") + invoice).data();
        ASSERT_EQ(inCents(details.value(QStringLiteral("grandTotal")).toDouble()), 3204);
    }

    static QJsonObject strip() { return line(QStringLiteral("PARA-500"), 1, QStringLiteral("Strip"), QStringLiteral("B-2025-01")); }
    static QJsonObject bottle() { return line(QStringLiteral("WATER-1L"), 1, QStringLiteral("Unit")); }

    QJsonObject returnOf(const QString &localId, Way way, const QJsonObject &returned, double discount, const QString &against = {})
    {
        return record(localId, way, {returned}, true, against.isEmpty() ? invoice : against, 10, discount);
    }

    QString invoice;
};

} // namespace

// Returned in three parts, the invoice gives back exactly what was paid: each part its lines' share of
// the discount, the part that completes the invoice what is left of it.
TEST_F(InvoiceReturnsTest, ReturnedInPartsAnInvoiceGivesBackExactlyWhatWasPaid)
{
    struct Part
    {
        const char *name;
        QJsonObject line;
        qint64 discount, refund;
    };
    const Part parts[] = {{"a strip", strip(), 137, 1230}, {"the other strip", strip(), 136, 1231}, {"the bottle", bottle(), 83, 743}};
    qint64 discounts = 0;
    qint64 refunds = 0;
    int number = 0;
    for (const Part &part : parts) {
        SCOPED_TRACE(part.name);
        const QString localId = QStringLiteral("RET-%1").arg(++number);
        const Answer checked = send(returnOf(localId, Way::Checked, part.line, 0));
        ASSERT_EQ(checked.status, 200) << checked.error().toStdString();
        EXPECT_EQ(inCents(checked.data().value(QStringLiteral("discountAmount")).toDouble()), -part.discount);
        EXPECT_EQ(inCents(checked.data().value(QStringLiteral("grandTotal")).toDouble()), -part.refund);
        const Answer submitted = send(returnOf(localId, Way::Submitted, part.line, part.discount / 100.0));
        ASSERT_EQ(submitted.status, 200) << submitted.error().toStdString();
        discounts += part.discount;
        refunds += part.refund;
    }
    EXPECT_EQ(discounts, 356);
    EXPECT_EQ(refunds, 3204);
}

// The service takes a return's discount as its lines give it back, a cent over being the client's
// rounding, and never past what is left of the invoice's discount; the same return arriving again is
// the one it holds.
TEST_F(InvoiceReturnsTest, AReturnsDiscountIsWhatItsLinesGiveBackAndNeverPastWhatIsLeft)
{
    const auto above = [](const char *sent, const char *maximum) {
        return QStringLiteral("The return's discount of %1 is above the maximum of %2").arg(QLatin1String(sent), QLatin1String(maximum));
    };
    struct Step
    {
        const char *name;
        QJsonObject sale;
        QString refusal;
    };
    const Step steps[] = {
        {"two cents over on a strip", returnOf(QStringLiteral("RET-1"), Way::Synced, strip(), 1.39), above("1.39", "1.37")},
        {"a cent over on a strip", returnOf(QStringLiteral("RET-2"), Way::Synced, strip(), 1.38), {}},
        {"the other strip, checked", returnOf(QStringLiteral("RET-3"), Way::Checked, strip(), 1.36), {}},
        {"the other strip", returnOf(QStringLiteral("RET-3"), Way::Submitted, strip(), 1.36), {}},
        {"the bottle at its share, past what is left", returnOf(QStringLiteral("RET-4"), Way::Submitted, bottle(), 0.83), above("0.83", "0.82")},
        {"the bottle at what is left", returnOf(QStringLiteral("RET-5"), Way::Synced, bottle(), 0.82), {}},
        {"the same return again", returnOf(QStringLiteral("RET-5"), Way::Submitted, bottle(), 0.82), {}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        const Answer answer = send(step.sale);
        EXPECT_EQ(answer.status, step.refusal.isEmpty() ? 200 : 400);
        EXPECT_EQ(answer.error(), step.refusal);
    }
    EXPECT_EQ(sales.returnsAgainst(invoice).size(), 3U);
}

// A return is of what the invoice sold, against an invoice the service knows: anything else is
// refused whole with why, by either way in, and moves nothing.
TEST_F(InvoiceReturnsTest, AReturnOfWhatTheInvoiceDidNotSellOrAgainstAnUnknownInvoiceIsRefusedWhole)
{
    const QJsonObject phone = line(QStringLiteral("PHONE-X"), 1, QStringLiteral("Unit"), {}, QStringLiteral("SN-0001"));
    const QString notOnIt = QStringLiteral("Item PHONE-X is not on invoice %1").arg(invoice);
    struct Case
    {
        const char *name;
        QJsonArray lines;
        QString against;
        QString refusal;
    };
    const Case cases[] = {
        {"an item it did not sell", {phone}, invoice, notOnIt},
        {"a bottle with an item it did not sell", {bottle(), phone}, invoice, notOnIt},
        {"an invoice the service does not know", {bottle()}, QStringLiteral("INV-9999"), QStringLiteral("Invoice INV-9999 was not found")},
    };
    for (const Way way : {Way::Synced, Way::Submitted}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            const Answer answer = send(record(QStringLiteral("RET-X"), way, c.lines, true, c.against));
            EXPECT_EQ(answer.status, 400);
            EXPECT_EQ(answer.error(), c.refusal);
        }
    }
    EXPECT_FALSE(sales.recorded().contains(QStringLiteral("RET-X")));
    const QJsonArray lines = get(QStringLiteral("/api/pos/invoice-details/") + invoice).data().value(QStringLiteral("items")).toArray();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(2)[QStringLiteral("returnableQuantity")].toDouble(), 1);
}
