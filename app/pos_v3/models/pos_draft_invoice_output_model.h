#pragma once

#include "pos_v3/models/json_reader.h"
#include "pos_v3/models/json_writer.h"

#include <QList>
#include <QString>

#include <optional>

// One line of the draft as the service computed it.
struct POSItemCartOutputModel
{
    QString id;
    double quantity = 0;
    double priceListRate = 0;
    double discountPercentage = 0;
    double discountAmount = 0;
    bool isOffer = false;
    double maxDiscountPercent = 0;
    QString unitOfMeasurement;
    double rate = 0;
    std::optional<QString> serialNumber;
    std::optional<QString> batchNumber;

    [[nodiscard]] static POSItemCartOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
};

struct POSTaxOutputModel
{
    QString id;
    double amount = 0;

    [[nodiscard]] static POSTaxOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
};

// The draft invoice the service answers to a validation or submission.
struct POSDraftInvoiceOutputModel
{
    QString invoiceId;
    double maxGrandTotalDiscountAmount = 0;
    double maxGrandTotalDiscountPercent = 0;
    double netTotal = 0;
    double additionalDiscountPercent = 0;
    double discountAmount = 0;
    QString additionalDiscountType;
    double totalQuantity = 0;
    double itemsTotal = 0;
    double grandTotal = 0;
    QString currency;
    QList<POSItemCartOutputModel> items;
    QList<POSTaxOutputModel> taxes;

    [[nodiscard]] static POSDraftInvoiceOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    // The service answers a return in negative amounts; the till keeps a return in positive ones,
    // as it keeps a sale, and its transaction type tells the two apart.
    [[nodiscard]] POSDraftInvoiceOutputModel asReturn() const;
};
