#pragma once

#include "localized_object.h"

// An area of a city; the id takes no part in comparing two areas.
class POSArea : public LocalizedObject
{
public:
    POSArea() = default;
    POSArea(std::optional<QString> id, std::optional<QString> title, QString cityId)
        : LocalizedObject(std::move(id), std::move(title)), cityId(std::move(cityId))
    {
    }

    friend bool operator==(const POSArea &left, const POSArea &right)
    {
        return left.cityId == right.cityId && left.title == right.title;
    }

    QString cityId;
};
