#pragma once

#include "template_value.h"

#include <QList>
#include <QString>

class TemplateFunctionContext;

// One member of the object a `json` section builds; the value stays absent until a `value` or
// `values` tag sets it.
struct JSONProperty
{
    QString name;
    TemplateValue value;

    [[nodiscard]] QString toJson() const;
};

// The members one `json` section collects from its `property`, `value` and `values` tags.
class JSONBuilder
{
public:
    // A new template function for the receipt values: each call of it starts an empty builder,
    // renders the section's text for the tags' effects only and answers the object's JSON text.
    [[nodiscard]] static TemplateValue::Function buildJSON();

    [[nodiscard]] QString toJson() const;
    // null, a quoted and escaped text, true/false, a number with at least one decimal, [...] or {...}.
    [[nodiscard]] static QString valueToJson(const TemplateValue &value);
    [[nodiscard]] static QString quoted(const QString &text);

private:
    // Each tag's argument is its section's raw text.
    void buildJSONProperty(const TemplateFunctionContext &tag);
    void buildJSONValue(const TemplateFunctionContext &tag);
    void buildJSONValues(const TemplateFunctionContext &tag);
    [[nodiscard]] JSONProperty &lastProperty(const QString &tagName, const QString &argument);

    QList<JSONProperty> m_properties;
};
