/*
 * Turns a payment entry's invoices into list rows and writes the user's choices back to that
 * entry, which owns the selection. Invoices are filtered by id, cut to the display limit and
 * cached as rows; a change of entry, limit or filter rebuilds that cache, while the entry's own
 * selection and allocation signals only refresh the rows already there. The "more" and "all
 * selected" answers are worked out from the uncut list, so they also cover invoices that have no
 * row.
 */
#include "pos_v3/components/pos_invoices_table_controller.h"

#include "app_localizations.h"
#include "app_router.h"
#include "configuration/detached_task.h"
#include "controls/app_dialog_service.h"
#include "controls/selector_surface.h"
#include "date_time_helper.h"
#include "string_extensions.h"

#include <QVariantMap>

POSInvoicesTableController::POSInvoicesTableController(QObject *parent) : QAbstractListModel(parent) {}

// The old entry is disconnected before the new one is stored; otherwise its later changes would
// keep refreshing rows that no longer belong to it. A null entry is accepted and leaves the table
// empty.
void POSInvoicesTableController::setEntry(POSInvoicesLoadedState *entry)
{
    if (m_entry == entry)
        return;
    if (m_entry)
        disconnect(m_entry, nullptr, this, nullptr);
    m_entry = entry;
    if (m_entry) {
        connect(m_entry, &POSInvoicesLoadedState::selectedInvoicesChanged, this, &POSInvoicesTableController::refreshRows);
        connect(m_entry, &POSInvoicesLoadedState::allocationChanged, this, &POSInvoicesTableController::refreshRows);
    }
    emit entryChanged();
    rebuild();
}

// A negative count means no limit, whereas 0 is a real limit that leaves no rows.
void POSInvoicesTableController::setMaxDisplayedCount(int count)
{
    if (m_maxDisplayedCount == count)
        return;
    m_maxDisplayedCount = count;
    rebuild();
}

void POSInvoicesTableController::setFilterText(const QString &text)
{
    if (m_filterText == text)
        return;
    m_filterText = text;
    rebuild();
}

// The filtered list before any cut. A blank filter trims to an empty string, which every id
// contains, so all invoices pass; an invoice without an id is matched as if its id were empty.
QList<POSUnpaidInvoicePtr> POSInvoicesTableController::tableInvoices() const
{
    if (!m_entry)
        return {};
    const QString wanted = m_filterText.trimmed();
    QList<POSUnpaidInvoicePtr> invoices;
    for (const POSUnpaidInvoicePtr &invoice : m_entry->invoices()) {
        if (invoice->id.value_or(QString()).contains(wanted, Qt::CaseInsensitive))
            invoices << invoice;
    }
    return invoices;
}

// The cut comes after the filter: with 8 invoices, 7 matches and a limit of 5, the first 5 matches
// become rows and hasMore() is true. The rows may change only between the begin and end calls, as
// views must drop their old indexes. The selection signal follows too, because allSelected()
// depends on the filter and the entry.
void POSInvoicesTableController::rebuild()
{
    beginResetModel();
    m_rows = tableInvoices();
    if (m_maxDisplayedCount >= 0 && m_rows.size() > m_maxDisplayedCount)
        m_rows = m_rows.first(m_maxDisplayedCount);
    endResetModel();
    emit rowsChanged();
    emit selectionChanged();
}

// Leaves the set of rows alone and names only the two roles that follow the selection, so views
// keep their position. With no rows the range would run from 0 to -1, hence the check.
void POSInvoicesTableController::refreshRows()
{
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {AllocatedRole, IsSelectedRole});
    emit selectionChanged();
}

int POSInvoicesTableController::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

// Matches by id, unlike allSelected(), so another object carrying the same id counts as selected.
bool POSInvoicesTableController::isSelected(const POSUnpaidInvoice &invoice) const
{
    return m_entry && std::ranges::any_of(m_entry->selectedInvoices(), [&](const POSUnpaidInvoicePtr &chosen) { return chosen->id == invoice.id; });
}

QVariant POSInvoicesTableController::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const POSUnpaidInvoice &invoice = *m_rows.at(index.row());
    switch (role) {
    case InvoiceIdRole:
        return invoice.id.value_or(QString());
    case OutstandingRole:
        return StringExtensions::signFirst(QString::number(invoice.outstandingAmount, 'f', 2));
    case AllocatedRole:
        return StringExtensions::signFirst(QString::number(invoice.allocatedAmount(), 'f', 2));
    case DateRole:
        return DateTimeHelper::asFullDate(invoice.date);
    case IsSelectedRole:
        return isSelected(invoice);
    default:
        return {};
    }
}

QHash<int, QByteArray> POSInvoicesTableController::roleNames() const
{
    return {{InvoiceIdRole, "invoiceId"}, {OutstandingRole, "outstandingText"}, {AllocatedRole, "allocatedText"},
            {DateRole, "dateText"}, {IsSelectedRole, "isSelected"}};
}

// Strictly more: with a limit of 5, five matches give false and six give true.
bool POSInvoicesTableController::hasMore() const
{
    return m_maxDisplayedCount >= 0 && tableInvoices().size() > m_maxDisplayedCount;
}

// An empty table must answer false explicitly, since all_of over nothing is true.
bool POSInvoicesTableController::allSelected() const
{
    const QList<POSUnpaidInvoicePtr> invoices = tableInvoices();
    if (!m_entry || invoices.isEmpty())
        return false;
    // As objects: the same invoices, not equal ones.
    return std::ranges::all_of(invoices, [this](const POSUnpaidInvoicePtr &invoice) { return m_entry->selectedInvoices().contains(invoice); });
}

QString POSInvoicesTableController::currencyTitle() const
{
    return m_entry ? m_entry->currencyTitle() : QString();
}

// Edits a copy of the selection and hands it back in one call, so the entry gets a single change.
// The invoice pointer is copied as well, which keeps the invoice alive even if the rows are
// replaced meanwhile. selectionEdited() comes last, when the entry has already been given the new
// selection.
void POSInvoicesTableController::toggle(int row)
{
    if (!m_entry || row < 0 || row >= rowCount())
        return;
    const POSUnpaidInvoicePtr invoice = m_rows.at(row);
    QList<POSUnpaidInvoicePtr> selection = m_entry->selectedInvoices();
    if (isSelected(*invoice))
        selection.removeIf([&](const POSUnpaidInvoicePtr &chosen) { return chosen->id == invoice->id; });
    else
        selection << invoice;
    m_entry->setSelectedInvoices(selection);
    emit selectionEdited();
}

// Works on the filtered list, including matches beyond the display limit. If 3 of 8 invoices match
// the filter, the selection ends up as exactly those 3, or empty if all 3 were selected already.
void POSInvoicesTableController::toggleAll()
{
    if (!m_entry)
        return;
    m_entry->setSelectedInvoices(allSelected() ? QList<POSUnpaidInvoicePtr>{} : tableInvoices());
    emit selectionEdited();
}

void POSInvoicesTableController::openInvoice(int row) const
{
    if (row < 0 || row >= rowCount())
        return;
    const POSUnpaidInvoice &invoice = *m_rows.at(row);
    const QVariantList actions{
        QVariantMap{{QStringLiteral("id"), QStringLiteral("DownloadPDF")}, {QStringLiteral("title"), AppLocalizations::text(QStringLiteral("download"))}},
        QVariantMap{{QStringLiteral("id"), QStringLiteral("SharePDF")}, {QStringLiteral("title"), AppLocalizations::text(QStringLiteral("share"))}}};
    const QVariantMap properties{{QStringLiteral("url"), invoice.pdfLink},
                                 {QStringLiteral("title"), invoice.id.value_or(QString())},
                                 {QStringLiteral("autoPrint"), false},
                                 {QStringLiteral("actions"), actions}};
    // The map is passed as a parameter because the coroutine's frame keeps its own copy; a capture
    // would live in the temporary lambda, which is gone while the navigation may still be
    // suspended.
    startDetached(
        [](QVariantMap opened) -> QCoro::Task<> {
            co_await AppRouter::instance().normalNavigate(QUrl(QStringLiteral("qrc:/Vendora/pdf/LinkDetailsScreen.qml")), opened);
        }(properties),
        makeLogger(QStringLiteral("POSInvoicesTableWidget")));
}

void POSInvoicesTableController::openSeeAll(bool landscape)
{
    AppDialogService *dialogs = AppDialogService::current();
    if (!dialogs || !m_entry)
        return;
    const QUrl content(QStringLiteral("qrc:/Vendora/pos_v3/components/POSInvoicesSeeAllWidget.qml"));
    // Hands over a pointer to this controller rather than a copy of its rows.
    const QVariantMap properties{{QStringLiteral("source"), QVariant::fromValue(this)}};
    startDetached(showSelectorSurface(*dialogs, content, properties, landscape), makeLogger(QStringLiteral("POSInvoicesTableWidget")));
}
