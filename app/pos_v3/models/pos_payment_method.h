/*
 * Extends an id and title with a returns flag, which stays false in a default-constructed method.
 */
#pragma once

#include "localized_object.h"

// A payment method of a profile.
class POSPaymentMethod : public LocalizedObject
{
public:
    POSPaymentMethod() = default;
    POSPaymentMethod(std::optional<QString> id, std::optional<QString> title, bool allowInReturns)
        : LocalizedObject(std::move(id), std::move(title)), allowInReturns(allowInReturns)
    {
    }

    bool allowInReturns = false;
};
