#pragma once

#include <QString>

#include <stdexcept>

// A template the engine cannot parse, or a template function that refuses its arguments.
class TemplateError : public std::runtime_error
{
public:
    explicit TemplateError(const QString &message) : std::runtime_error(message.toStdString()) {}
};
