#pragma once

#include "pos_v3/models/search_invoices_out.h"

#include <QVariantMap>

// What an invoice card shows of a found invoice, formatted for the current language: the id, its
// texts ("NA" where the invoice has no value), the status colour, whether a return may be made
// against it, and the address of its document.
namespace InvoiceCardFields {

[[nodiscard]] QVariantMap of(const InvoiceOut &invoice);
// The status dot's colour: green for "Paid", red for "Overdue", orange otherwise.
[[nodiscard]] QString statusColor(const QString &statusId);

} // namespace InvoiceCardFields
