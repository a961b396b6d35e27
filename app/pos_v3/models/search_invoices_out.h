#pragma once

#include "pos_v3/models/json_reader.h"
#include "titled_item.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// A posted invoice found by the invoice search.
struct InvoiceOut
{
    QString id;
    std::optional<QString> localId;
    TitledItem status;
    QString postingDate;
    double grandTotal = 0;
    QString currency;
    QString customerName;
    std::optional<QString> customerMobile;
    QString pdf;

    // Also throws TypeException when "modified" or "creation" is not an ISO-8601 date-time.
    [[nodiscard]] static InvoiceOut fromJson(const JsonReader &json);
};

struct SearchInvoicesOut
{
    QList<InvoiceOut> invoices;

    [[nodiscard]] static SearchInvoicesOut fromJson(const JsonReader &json);
};

// The filters of an invoice search; empty texts and absent dates are left out of the query.
struct SearchInvoicesQuery
{
    QString posProfileId;
    int offset = 0;
    QString search;
    QString customerName;
    QString customerMobile;
    QString invoiceNumber;
    QString sort;
    std::optional<QDate> from;
    std::optional<QDate> to;
};
