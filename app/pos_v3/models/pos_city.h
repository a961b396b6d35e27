#pragma once

#include "localized_object.h"

// A city of a country; the id takes no part in comparing two cities.
class POSCity : public LocalizedObject
{
public:
    POSCity() = default;
    POSCity(std::optional<QString> id, std::optional<QString> title, QString countryId)
        : LocalizedObject(std::move(id), std::move(title)), countryId(std::move(countryId))
    {
    }

    friend bool operator==(const POSCity &left, const POSCity &right)
    {
        return left.countryId == right.countryId && left.title == right.title;
    }

    QString countryId;
};
