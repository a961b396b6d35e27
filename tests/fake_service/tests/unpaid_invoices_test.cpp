#include "held_service.h"

namespace {

// The demo's first customer with invoices, CUST-0002: INV-0002 owes 56.25, INV-0003 62.50, INV-0001 nothing.
class UnpaidInvoicesTest : public HeldService
{
protected:
    // Invoice id -> what it owes, as the listing shows it; the unpaid ones a payment entry asks for.
    std::map<QString, QString> owed(bool unpaid)
    {
        std::map<QString, QString> owed;
        const QString mode = unpaid ? QStringLiteral("&mode=Receive") : QString();
        const Answer listed = get(QStringLiteral("/api/listing/sales-invoices?offset=0&count=9999&customer_id=CUST-0002") + mode);
        for (const QJsonValue row : listed.data().value(QStringLiteral("items")).toArray()) {
            for (const QJsonValue property : row[QStringLiteral("data")].toArray()) {
                if (property[QStringLiteral("id")].toString() == QStringLiteral("outstanding"))
                    owed[row[QStringLiteral("id")].toString()] = property[QStringLiteral("displayValue")].toString();
            }
        }
        return owed;
    }

    Answer pay(const QString &localId, const std::map<QString, double> &allocations)
    {
        QJsonArray invoices;
        double total = 0;
        for (const auto &[invoice, amount] : allocations) {
            invoices.append(QJsonObject{{QStringLiteral("SalesInvoiceId"), invoice}, {QStringLiteral("AllocatedAmount"), amount}});
            total += amount;
        }
        return post(QStringLiteral("/api/pos/payment-entries"), {{QStringLiteral("localId"), localId},
                                                                 {QStringLiteral("posProfileId"), QStringLiteral("MAIN-TILL")},
                                                                 {QStringLiteral("modeOfPayment"), QStringLiteral("Cash")},
                                                                 {QStringLiteral("customerId"), QStringLiteral("CUST-0002")},
                                                                 {QStringLiteral("mode"), QStringLiteral("Receive")},
                                                                 {QStringLiteral("totalAmount"), total},
                                                                 {QStringLiteral("salesInvoices"), invoices}});
    }
};

} // namespace

// A payment entry lowers what its invoices owe; one paid in full is no longer offered as unpaid and
// cannot be paid again, while the same entry arriving again pays nothing more.
TEST_F(UnpaidInvoicesTest, AnEntryLowersWhatItsInvoicesOweAndAnInvoicePaidInFullIsOfferedNoMore)
{
    const QString inv1 = QStringLiteral("INV-0001");
    const QString inv2 = QStringLiteral("INV-0002");
    const QString inv3 = QStringLiteral("INV-0003");
    EXPECT_EQ(owed(true).count(inv1), 0U);
    EXPECT_EQ(owed(true)[inv2], QStringLiteral("56.25 EGP"));
    EXPECT_EQ(owed(true)[inv3], QStringLiteral("62.50 EGP"));

    struct Step
    {
        const char *name;
        QString localId;
        std::map<QString, double> allocations;
        QString refusal;
        QString owedBy2, owedBy3; // as offered; empty when not offered
    };
    const Step steps[] = {
        {"the second in full and part of the third", "PE-1", {{inv2, 56.25}, {inv3, 20}}, {}, {}, "42.50 EGP"},
        {"the same entry again, its answer lost", "PE-1", {{inv2, 56.25}, {inv3, 20}}, {}, {}, "42.50 EGP"},
        {"the second paid again", "PE-2", {{inv2, 10}}, "Invoice INV-0002 has 0.00 outstanding", {}, "42.50 EGP"},
        {"the third past what it owes", "PE-3", {{inv3, 42.51}}, "Invoice INV-0003 has 42.50 outstanding", {}, "42.50 EGP"},
        {"the rest of the third", "PE-4", {{inv3, 42.5}}, {}, {}, {}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        const Answer answer = pay(step.localId, step.allocations);
        EXPECT_EQ(answer.status, step.refusal.isEmpty() ? 200 : 400);
        EXPECT_EQ(answer.error(), step.refusal);
        std::map<QString, QString> offered = owed(true);
        EXPECT_EQ(offered.contains(inv2) ? offered[inv2] : QString(), step.owedBy2);
        EXPECT_EQ(offered.contains(inv3) ? offered[inv3] : QString(), step.owedBy3);
    }
    EXPECT_EQ(entries.recorded().size(), 2U);
    // Listed without a payment entry's question, every invoice shows with what it owes.
    EXPECT_EQ(owed(false)[inv2], QStringLiteral("0.00 EGP"));
    EXPECT_EQ(owed(false)[inv1], QStringLiteral("0.00 EGP"));
}
