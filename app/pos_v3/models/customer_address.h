#pragma once

#include "pos_v3/models/country.h"
#include "pos_v3/models/pos_area.h"
#include "pos_v3/models/pos_city.h"

#include <QString>

#include <optional>

// A postal address of a customer; the address id is absent until the service has given one.
struct CustomerAddress
{
    std::optional<QString> addressId;
    QString customerId;
    Country country;
    POSCity city;
    std::optional<POSArea> area;
    QString addressType;
    QString addressTitle;
    QString addressLine1;
    std::optional<QString> addressLine2;

    [[nodiscard]] CustomerAddress withNewId(const QString &newId) const
    {
        CustomerAddress copy = *this;
        copy.addressId = newId;
        return copy;
    }

    friend bool operator==(const CustomerAddress &, const CustomerAddress &) = default;
};
