#pragma once

#include "localized_object.h"

// A country of the lookup lists; two countries are the same when their codes are.
class Country : public LocalizedObject
{
public:
    Country() = default;
    Country(std::optional<QString> id, std::optional<QString> title, QString code)
        : LocalizedObject(std::move(id), std::move(title)), code(std::move(code))
    {
    }

    friend bool operator==(const Country &left, const Country &right) { return left.code == right.code; }

    QString code;
};
