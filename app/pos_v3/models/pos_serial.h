#pragma once

#include <QString>

#include <optional>

// A serial number of an item; "Active" while it can be sold, "Delivered" once sold at this till.
struct POSSerial
{
    QString serialNumber;
    QString itemCode;
    std::optional<QString> batchNumber;
    QString status;

    friend bool operator==(const POSSerial &, const POSSerial &) = default;
};
