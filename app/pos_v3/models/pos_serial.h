#pragma once

#include <QString>

#include <optional>

// A sale takes the serials still for sale ("Active"); a return takes back those no longer for sale.
enum class SerialUse { Sale, Return };

// A serial number of an item; "Active" while it can be sold, "Delivered" once sold at this till.
struct POSSerial
{
    QString serialNumber;
    QString itemCode;
    std::optional<QString> batchNumber;
    QString status;

    friend bool operator==(const POSSerial &, const POSSerial &) = default;
};
