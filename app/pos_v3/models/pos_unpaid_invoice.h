#pragma once

#include "localized_object.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <memory>

// An unpaid invoice of the chosen customer; the cashier allocates part of a payment entry to it.
class POSUnpaidInvoice : public QObject, public LocalizedObject
{
    Q_OBJECT
    Q_PROPERTY(double allocatedAmount READ allocatedAmount WRITE setAllocatedAmount NOTIFY allocatedAmountChanged)

public:
    POSUnpaidInvoice(QDateTime date, QString id, QString pdfLink, double outstandingAmount, QString title);

    [[nodiscard]] double allocatedAmount() const { return m_allocatedAmount; }
    void setAllocatedAmount(double amount);

    QDateTime date;
    QString pdfLink;
    double outstandingAmount = 0;

signals:
    void allocatedAmountChanged();

private:
    double m_allocatedAmount = 0;
};

// The size of the allocations together, whatever their sign.
[[nodiscard]] double totalAllocatedAmount(const QList<std::shared_ptr<POSUnpaidInvoice>> &invoices);
