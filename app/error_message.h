#pragma once

#include <QString>

#include <optional>

// The text a failed service operation hands to its caller.
struct ErrorMessage
{
    std::optional<QString> message;
};
