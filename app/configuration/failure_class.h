#pragma once

#include <QString>

#include <exception>

// The five ways the error policy tells failures of service calls apart, in the order it tests them.
enum class FailureClass { Unauthorized, Connection, Timeout, ProgrammingError, Other };

struct ClassifiedFailure
{
    FailureClass kind = FailureClass::Other;
    QString text;
    QString typeName;
};

[[nodiscard]] ClassifiedFailure classifyFailure(std::exception_ptr failure);
