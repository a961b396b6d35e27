#pragma once

#include "template_value.h"

#include <QString>

// Renders "{{ }}" templates leniently: a name found nowhere writes nothing and hides its section,
// plain variable tags are HTML-escaped, partials write nothing, and a function value is called for
// its section or variable tag, its answer written unescaped.
class MustacheTemplate
{
public:
    // Throws TemplateError for a template the engine cannot parse or a function that fails.
    [[nodiscard]] static QString render(const QString &text, const TemplateValue &values);
};
