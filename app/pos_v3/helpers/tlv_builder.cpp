/*
 * Packs the fields a template section names into bytes. Rendering the section runs its tags in the
 * order written: `tag` opens a new field and `value` fills the one opened last. Tag numbers and
 * lengths are checked only afterwards, when the bytes are built.
 */
#include "tlv_builder.h"

#include "json_builder.h"
#include "template_error.h"
#include "template_function_context.h"

namespace {

constexpr int kMaxByte = 255;

} // namespace

TemplateValue::Function TLVBuilder::buildTLV()
{
    return [](TemplateFunctionContext &section) -> std::optional<QString> {
        TLVBuilder builder;
        TemplateValue::Map names;
        // Both tags refer to the local builder, so they may run only during the render below.
        names.emplace_back(QStringLiteral("tag"), actingTag([&builder](const TemplateFunctionContext &tag) { builder.buildTLVTag(tag); }));
        names.emplace_back(QStringLiteral("value"), actingTag([&builder](const TemplateFunctionContext &tag) { builder.buildTLVValue(tag); }));
        // Only the tags' effects count; the section's own text leaves no trace.
        (void)section.render(section.rawText(), TemplateValue(std::move(names)));
        return QString::fromLatin1(builder.toBytes().toBase64());
    };
}

QByteArray TLVBuilder::toBytes() const
{
    QByteArray bytes;
    for (const TLVProperty &property : m_properties) {
        bool isNumber = false;
        const int tag = property.tag.trimmed().toInt(&isNumber, 10);
        if (!isNumber || tag < 0 || tag > kMaxByte)
            throw TemplateError(QStringLiteral("The tlv tag \"%1\" is not a whole number from 0 to 255").arg(property.tag));
        const QByteArray value = property.value.toUtf8();
        // The limit counts UTF-8 bytes, not characters: 128 two-byte letters make 256 bytes and
        // are refused.
        if (value.size() > kMaxByte)
            throw TemplateError(QStringLiteral("The tlv value of tag %1 is longer than 255 bytes").arg(tag));
        // Tag 1 with the value "Ab" gives the bytes 01 02 41 62.
        bytes.append(char(tag));
        bytes.append(char(value.size()));
        bytes.append(value);
    }
    return bytes;
}

QString TLVBuilder::valueText(const TemplateValue &value)
{
    if (const QString *text = value.text())
        return *text;
    return JSONBuilder::valueToJson(value);
}

void TLVBuilder::buildTLVTag(const TemplateFunctionContext &tag)
{
    m_properties.append(TLVProperty{tag.rawText(), {}});
}

void TLVBuilder::buildTLVValue(const TemplateFunctionContext &tag)
{
    if (m_properties.isEmpty())
        throw TemplateError(QStringLiteral("The tlv value tag \"%1\" comes before any tag").arg(tag.rawText()));
    const TemplateValue *found = tag.resolve(tag.rawText());
    // An absent value counts as found and goes through valueText(); only an unknown name is taken
    // as literal text. A second value for the same field replaces the first.
    m_properties.last().value = found ? valueText(*found) : tag.rawText().trimmed();
}
