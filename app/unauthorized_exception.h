#pragma once

#include <stdexcept>

// A call answered 401: the session is no longer accepted and the user must sign in again.
class UnauthorizedException : public std::runtime_error
{
public:
    UnauthorizedException() : std::runtime_error("The service answered 401 Unauthorized") {}
};
