#pragma once

#include <QString>

#include <optional>

// An identifier with a display title: the shape of every lookup record.
struct LocalizedObject
{
    std::optional<QString> id;
    std::optional<QString> title;
    // The amount entered against the record (a payment method's); 0 when created.
    double amount = 0;
};
