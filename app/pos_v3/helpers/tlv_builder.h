#pragma once

#include "template_value.h"

#include <QByteArray>
#include <QList>
#include <QString>

class TemplateFunctionContext;

// One field of a `tlv` section: its tag as written and its value's text.
struct TLVProperty
{
    QString tag;
    QString value;
};

// The fields one `tlv` section collects from its `tag` and `value` tags, as tag-length-value bytes.
class TLVBuilder
{
public:
    // A new template function for the receipt values: each call of it starts an empty builder,
    // renders the section's text for the tags' effects only and answers the bytes in Base64.
    [[nodiscard]] static TemplateValue::Function buildTLV();

    // One byte of tag (its text as a whole number, 0 to 255), one byte of length and the value in
    // UTF-8, per field. Throws TemplateError for a tag out of that range or a value over 255 bytes.
    [[nodiscard]] QByteArray toBytes() const;
    // null, true/false, a number with at least one decimal, a text as it is, a list or map as JSON.
    [[nodiscard]] static QString valueText(const TemplateValue &value);

private:
    // Each tag's argument is its section's raw text.
    void buildTLVTag(const TemplateFunctionContext &tag);
    void buildTLVValue(const TemplateFunctionContext &tag);

    QList<TLVProperty> m_properties;
};
