#pragma once

#include "template_value.h"

#include <QString>

#include <functional>
#include <optional>

// What a template function is given by the engine for its section or variable tag.
class TemplateFunctionContext
{
public:
    virtual ~TemplateFunctionContext() = default;

    // The section's inner text as written in the template, not rendered; empty for a variable tag.
    [[nodiscard]] virtual const QString &rawText() const = 0;
    // A name resolved through the current context; null when it is not found (an absent value is found).
    [[nodiscard]] virtual const TemplateValue *resolve(const QString &name) const = 0;
    // Renders a text with the current context and the entries of `top` visible above it.
    [[nodiscard]] virtual QString render(const QString &text, const TemplateValue &top) = 0;
};

// The function of a tag that only acts on something and writes nothing in its place.
inline TemplateValue::Function actingTag(std::function<void(const TemplateFunctionContext &)> act)
{
    return [act = std::move(act)](TemplateFunctionContext &context) -> std::optional<QString> {
        act(context);
        return std::nullopt;
    };
}
