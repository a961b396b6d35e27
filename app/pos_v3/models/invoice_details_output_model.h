#pragma once

#include "pos_v3/models/pos_invoice.h"
#include "pos_v3/models/sales_tax.h"

#include "pos_v3/models/json_reader.h"
#include "pos_v3/models/json_writer.h"
#include "pos_v3/models/master_customer_data_out.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

struct InvoiceItemTaxOut
{
    QString id;
    QString title;
    double taxPercent = 0;
    bool taxIncluded = false;

    [[nodiscard]] static InvoiceItemTaxOut fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
};

// A line of an issued invoice.
struct InvoiceItemOut
{
    QString id;
    QString title;
    double quantity = 0;
    double rate = 0;
    double priceListRate = 0;
    QList<InvoiceItemTaxOut> taxes;
    QString uom;
    std::optional<QString> batchNumber;
    // The serial sold on the line, so that a return against the invoice takes back that one.
    std::optional<QString> serialNumber;
    // What of the line may still come back after the returns made against the invoice; a service
    // that does not say leaves all of it.
    std::optional<double> returnableQuantity;

    [[nodiscard]] static InvoiceItemOut fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    // What the line was sold below its list price, per unit: the discount a return refunds against.
    [[nodiscard]] double discountPerUnit() const { return priceListRate - rate; }
    // What of the line may come back now: never more than it sold.
    [[nodiscard]] double returnable() const { return std::min(returnableQuantity.value_or(quantity), quantity); }
    // A return line of the local item, at the rates and taxes the invoice charged, at what of it may
    // still come back (none for a line returned whole).
    [[nodiscard]] CartLinePtr toDomainModel(const LocalizedObject &currency, const POSItem &item, int index,
                                            const QList<SalesTax> &salesTaxes) const;
};

struct InvoiceCustomerOut
{
    std::optional<QString> id;
    QString title;
    std::optional<QString> email;
    std::optional<QString> nationalId;
    std::optional<QString> phone;
    LocalizedObject territory;
    LocalizedObject customerGroup;
    LocalizedObject customerType;
    std::optional<QString> profilePictureUrl;
    double totalUnpaid = 0;
    std::optional<QString> notes;
    double creditLimit = 0;

    [[nodiscard]] static InvoiceCustomerOut fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    // Without phone, e-mail and address lists.
    [[nodiscard]] POSCustomerPtr toDomainModel() const;
};

// An issued invoice that a return is made against.
struct InvoiceDetailsOutputModel
{
    QString invoiceId;
    double grandTotal = 0;
    double additionalDiscountPercent = 0;
    double outstandingAmount = 0;
    LocalizedObject currency;
    InvoiceCustomerOut customer;
    QList<InvoiceItemOut> items;

    [[nodiscard]] static InvoiceDetailsOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    // Throws std::runtime_error "Item<id> not found" when a line's item is not among the local items.
    [[nodiscard]] POSInvoice toDomainModel(const QList<POSItem> &items, const QList<SalesTax> &salesTaxes) const;
};
