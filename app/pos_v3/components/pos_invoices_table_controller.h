#pragma once

#include "pos_v3/payment_entry/pos_payment_entry_state.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The rows of POSInvoicesTableWidget over a payment entry's invoices and selection: at most
// `maxDisplayedCount` of them (all when negative), or those whose id holds `filterText`.
class POSInvoicesTableController : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(POSInvoicesLoadedState *entry READ entry WRITE setEntry NOTIFY entryChanged)
    Q_PROPERTY(int maxDisplayedCount READ maxDisplayedCount WRITE setMaxDisplayedCount NOTIFY rowsChanged)
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY rowsChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY rowsChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY rowsChanged)
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY selectionChanged)
    Q_PROPERTY(QString currencyTitle READ currencyTitle NOTIFY entryChanged)

public:
    enum Role { InvoiceIdRole = Qt::UserRole + 1, OutstandingRole, AllocatedRole, DateRole, IsSelectedRole };

    explicit POSInvoicesTableController(QObject *parent = nullptr);

    [[nodiscard]] POSInvoicesLoadedState *entry() const { return m_entry; }
    void setEntry(POSInvoicesLoadedState *entry);
    [[nodiscard]] int maxDisplayedCount() const { return m_maxDisplayedCount; }
    void setMaxDisplayedCount(int count);
    [[nodiscard]] const QString &filterText() const { return m_filterText; }
    void setFilterText(const QString &text);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // More invoices than the rows shown: the "see_all" link appears.
    [[nodiscard]] bool hasMore() const;
    // Every invoice of the table (filtered, not cut) is selected.
    [[nodiscard]] bool allSelected() const;
    [[nodiscard]] QString currencyTitle() const;

    // Selected: every selected invoice with its id leaves; otherwise it joins the end of the selection.
    Q_INVOKABLE void toggle(int row);
    // All selected: the whole selection empties; otherwise it becomes the table's invoices in order.
    Q_INVOKABLE void toggleAll();
    // The invoice's document with its download and share actions.
    Q_INVOKABLE void openInvoice(int row) const;
    // All the invoices with a search over their ids: a dialog in landscape, a bottom sheet otherwise.
    Q_INVOKABLE void openSeeAll(bool landscape);

signals:
    void entryChanged();
    void rowsChanged();
    void selectionChanged();
    // After every change of the selection made here.
    void selectionEdited();

private:
    [[nodiscard]] QList<POSUnpaidInvoicePtr> tableInvoices() const;
    [[nodiscard]] bool isSelected(const POSUnpaidInvoice &invoice) const;
    void rebuild();
    void refreshRows();

    QPointer<POSInvoicesLoadedState> m_entry;
    int m_maxDisplayedCount = 5;
    QString m_filterText;
    QList<POSUnpaidInvoicePtr> m_rows;
};
