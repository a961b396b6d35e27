/*
 * Keeps the amount allocated to one unpaid invoice, signalling real changes only, and nets the
 * allocations of a list.
 */
#include "pos_v3/models/pos_unpaid_invoice.h"

#include <cmath>

POSUnpaidInvoice::POSUnpaidInvoice(QDateTime date, QString id, QString pdfLink, double outstandingAmount, QString title)
    : LocalizedObject(std::move(id), std::move(title)), date(std::move(date)), pdfLink(std::move(pdfLink)),
      outstandingAmount(outstandingAmount)
{
}

void POSUnpaidInvoice::setAllocatedAmount(double amount)
{
    if (amount == m_allocatedAmount)
        return;
    m_allocatedAmount = amount;
    emit allocatedAmountChanged();
}

double totalAllocatedAmount(const QList<std::shared_ptr<POSUnpaidInvoice>> &invoices)
{
    double sum = 0;
    for (const auto &invoice : invoices)
        sum += invoice->allocatedAmount();
    // Signs cancel before the size is taken: allocations of 100 and -30 give 70, not 130.
    return sum == 0 ? 0 : std::abs(sum);
}
