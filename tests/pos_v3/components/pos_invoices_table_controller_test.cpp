/*
 * Checks a table of unpaid invoices that works on a payment entry it does not own. Taps and the
 * header write the selection into the entry, whose order of selection is kept, while the row limit
 * and the search text decide which invoices are shown. `load` must run before rows are looked up,
 * since it builds the entry and gives it to the table.
 */
#include "pos_v3/components/pos_invoices_table_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// A payment entry whose customer owes the invoices with these ids (outstanding 10 each).
class InvoicesTable : public ::testing::Test
{
protected:
    void load(const QStringList &ids)
    {
        POSPaymentEntryMasterData masterData;
        masterData.currency = LocalizedObject(QStringLiteral("EGP"), QStringLiteral("EGP"));
        masterData.modesOfPayment = {POSModeOfPayment(QStringLiteral("Cash"), QStringLiteral("Cash"), false)};
        const POSPaymentEntryMasterDataLoadedState loaded(masterData, {});
        QList<POSUnpaidInvoicePtr> invoices;
        for (const QString &id : ids)
            invoices << std::make_shared<POSUnpaidInvoice>(QDateTime(QDate(2026, 12, 1), QTime(9, 0)), id, QString(), 10, id);
        entry = std::make_unique<POSInvoicesLoadedState>(loaded, invoices);
        table.setEntry(entry.get());
    }

    // Reads the entry and not the table, so a passing check shows that the tap reached the shared
    // state.
    [[nodiscard]] QStringList selection() const
    {
        QStringList ids;
        for (const POSUnpaidInvoicePtr &invoice : entry->selectedInvoices())
            ids << *invoice->id;
        return ids;
    }

    // Searches only the rows now shown: an invoice that is filtered out or beyond the limit gives
    // -1.
    [[nodiscard]] int rowOf(const QString &id) const
    {
        for (int row = 0; row < table.rowCount(); ++row) {
            if (table.data(table.index(row), POSInvoicesTableController::InvoiceIdRole).toString() == id)
                return row;
        }
        return -1;
    }

    static QStringList seven() { return {"A", "B", "C", "D", "E", "F", "G"}; }

    // Declared before `table`, so the table is destroyed first and the entry it points to outlives
    // it.
    std::unique_ptr<POSInvoicesLoadedState> entry;
    POSInvoicesTableController table;
};

} // namespace

TEST_F(InvoicesTable, ShowsAtMostItsMaximumWithSeeAllBeyondIt)
{
    // Seven invoices exceed the limit of five; exactly five fill it without leaving more. A limit
    // of -1 lifts it.
    load(seven());
    EXPECT_EQ(table.rowCount(), 5);
    EXPECT_TRUE(table.hasMore());
    load({"A", "B", "C", "D", "E"});
    EXPECT_EQ(table.rowCount(), 5);
    EXPECT_FALSE(table.hasMore());
    table.setMaxDisplayedCount(-1);
    load(seven());
    EXPECT_EQ(table.rowCount(), 7);
    EXPECT_FALSE(table.hasMore());
}

TEST_F(InvoicesTable, TappingKeepsTheOrderOfSelectionAndTheHeaderSelectsAllOrNothing)
{
    table.setMaxDisplayedCount(-1);
    load(seven());
    QSignalSpy edits(&table, &POSInvoicesTableController::selectionEdited);
    for (const char *id : {"C", "A", "B"})
        table.toggle(rowOf(QString::fromLatin1(id)));
    EXPECT_EQ(selection(), (QStringList{"C", "A", "B"}));
    EXPECT_FALSE(table.allSelected());
    EXPECT_TRUE(table.data(table.index(rowOf("A")), POSInvoicesTableController::IsSelectedRole).toBool());
    table.toggle(rowOf("A"));
    EXPECT_EQ(selection(), (QStringList{"C", "B"}));

    // Only C and B are selected here. A partial selection is completed, and table order replaces
    // the order of tapping.
    table.toggleAll();
    EXPECT_EQ(selection(), seven()) << "all seven in table order";
    EXPECT_TRUE(table.allSelected());
    table.toggleAll();
    EXPECT_TRUE(selection().isEmpty());
    // Four single taps and two uses of the header, one signal for each.
    EXPECT_EQ(edits.size(), 6);
}

TEST_F(InvoicesTable, TheSearchFiltersByIdAndItsHeaderStillEmptiesTheWholeSelection)
{
    table.setMaxDisplayedCount(-1);
    load({"INV-0012", "inv-0099", "INV-0100", "A"});
    table.toggle(rowOf("A"));
    // Outer spaces and letter case are ignored, so "inv-00" finds INV-0012 and inv-0099 but not
    // INV-0100.
    table.setFilterText(QStringLiteral("  inv-00 "));
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(rowOf("INV-0012"), 0);
    EXPECT_EQ(rowOf("inv-0099"), 1);

    table.toggle(0);
    table.toggle(1);
    // Judged by the shown rows only: both are selected. The selection also holds A, which the
    // filter hides.
    EXPECT_TRUE(table.allSelected());
    table.toggleAll();
    EXPECT_TRUE(selection().isEmpty()) << "invoices outside the filter go too";
}

TEST_F(InvoicesTable, TheAllocatedColumnFollowsTheAllocation)
{
    load({"A", "B"});
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    // The amount is set on the invoice, not through the table, so the table has to be listening to
    // it.
    entry->invoices().at(1)->setAllocatedAmount(7.5);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(table.data(table.index(1), POSInvoicesTableController::AllocatedRole).toString(), QStringLiteral("7.50"));
}
