/*
 * Carries a tax's rate and whether it is included, beside the inherited id and title; by default 0
 * and not included.
 */
#pragma once

#include "localized_object.h"

// A sales tax of a profile.
class SalesTax : public LocalizedObject
{
public:
    SalesTax() = default;
    SalesTax(std::optional<QString> id, std::optional<QString> title, double rate, bool isIncluded)
        : LocalizedObject(std::move(id), std::move(title)), rate(rate), isIncluded(isIncluded)
    {
    }

    double rate = 0;
    bool isIncluded = false;
};
