/*
 * Turns the tags of a template section into the text of one JSON object. The function that
 * buildJSON returns makes a fresh builder for each call and renders the section. Its tags then act
 * on that builder in the order they are rendered: one opens a property, and the others fill the
 * property opened last. The rendered text is dropped and the collected properties are serialized,
 * with nested lists and maps written by recursion. A tag that cannot be applied throws
 * TemplateError instead of yielding partial JSON.
 */
#include "json_builder.h"

#include "template_error.h"
#include "template_function_context.h"

#include <QStringList>

#include <algorithm>

namespace {

template<typename Container, typename Write>
QString joined(const Container &items, Write write)
{
    QStringList parts;
    for (const auto &item : items)
        parts.append(write(item));
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString JSONProperty::toJson() const
{
    return JSONBuilder::quoted(name) + QStringLiteral(": ") + JSONBuilder::valueToJson(value);
}

TemplateValue::Function JSONBuilder::buildJSON()
{
    return [](TemplateFunctionContext &section) -> std::optional<QString> {
        // The three tag functions hold this local by reference, so they must not be kept or called
        // after the render below returns.
        JSONBuilder builder;
        TemplateValue::Map names;
        names.emplace_back(QStringLiteral("property"), actingTag([&builder](const TemplateFunctionContext &tag) { builder.buildJSONProperty(tag); }));
        names.emplace_back(QStringLiteral("value"), actingTag([&builder](const TemplateFunctionContext &tag) { builder.buildJSONValue(tag); }));
        names.emplace_back(QStringLiteral("values"), actingTag([&builder](const TemplateFunctionContext &tag) { builder.buildJSONValues(tag); }));
        // Only the tags' effects count; the section's own text leaves no trace.
        (void)section.render(section.rawText(), TemplateValue(std::move(names)));
        return builder.toJson();
    };
}

// Properties come out in the order they were opened, and a name opened twice is written twice.
// With none, the result is "{}".
QString JSONBuilder::toJson() const
{
    return u'{' + joined(m_properties, [](const JSONProperty &property) { return property.toJson(); }) + u'}';
}

QString JSONBuilder::valueToJson(const TemplateValue &value)
{
    if (const QString *text = value.text())
        return quoted(*text);
    if (const bool *flag = value.flag())
        return *flag ? QStringLiteral("true") : QStringLiteral("false");
    if (const double *number = value.number())
        return TemplateValue::numberText(*number);
    if (const TemplateValue::List *elements = value.list())
        return u'[' + joined(*elements, &JSONBuilder::valueToJson) + u']';
    if (const TemplateValue::Map *entries = value.map()) {
        return u'{' + joined(*entries, [](const auto &entry) {
                   return quoted(entry.first) + QStringLiteral(": ") + valueToJson(entry.second);
               }) + u'}';
    }
    // A property that got no value, or a cell its row lacks, ends here.
    return QStringLiteral("null");
}

QString JSONBuilder::quoted(const QString &text)
{
    QString result = QStringLiteral("\"");
    for (const QChar character : text) {
        switch (character.unicode()) {
        case u'"': result += QStringLiteral("\\\""); break;
        case u'\\': result += QStringLiteral("\\\\"); break;
        case u'\b': result += QStringLiteral("\\b"); break;
        case u'\f': result += QStringLiteral("\\f"); break;
        case u'\n': result += QStringLiteral("\\n"); break;
        case u'\r': result += QStringLiteral("\\r"); break;
        case u'\t': result += QStringLiteral("\\t"); break;
        default:
            if (character.unicode() < 0x20)
                result += QStringLiteral("\\u%1").arg(character.unicode(), 4, 16, QLatin1Char('0'));
            else
                result += character;
        }
    }
    return result + u'"';
}

void JSONBuilder::buildJSONProperty(const TemplateFunctionContext &tag)
{
    // The name is kept exactly as written in the tag, surrounding spaces included.
    m_properties.append(JSONProperty{tag.rawText(), {}});
}

void JSONBuilder::buildJSONValue(const TemplateFunctionContext &tag)
{
    JSONProperty &property = lastProperty(QStringLiteral("value"), tag.rawText());
    const TemplateValue *found = tag.resolve(tag.rawText());
    // A name that does not resolve is no error: its trimmed text becomes the value. A further
    // value tag replaces the earlier one.
    property.value = found ? *found : TemplateValue(tag.rawText().trimmed());
}

// Each call adds one field to a list of maps, matching rows by position: "items.name" followed by
// "items.price" gives one map per item with both fields.
void JSONBuilder::buildJSONValues(const TemplateFunctionContext &tag)
{
    const QString &argument = tag.rawText();
    JSONProperty &property = lastProperty(QStringLiteral("values"), argument);
    const QStringList parts = argument.split(u'.');
    if (parts.size() < 2)
        throw TemplateError(QStringLiteral("The json values tag \"%1\" names no list and field (list.field)").arg(argument));
    const TemplateValue *source = tag.resolve(parts[0]);
    const TemplateValue::List *rows = source ? source->list() : nullptr;
    if (!rows || !std::ranges::all_of(*rows, [](const TemplateValue &row) { return row.map() != nullptr; }))
        throw TemplateError(QStringLiteral("The json values tag \"%1\" names no list of maps").arg(argument));
    // Done before any row is read, so an empty source list gives [] and not null.
    if (property.value.isAbsent())
        property.value = TemplateValue::List{};
    TemplateValue::List *elements = property.value.list();
    if (!elements)
        throw TemplateError(QStringLiteral("The json property \"%1\" already holds a value that is not a list").arg(property.name));
    const QString &field = parts[1];
    for (std::size_t index = 0; index < rows->size(); ++index) {
        // Grows the list only past its end: with two maps present and three rows, rows 0 and 1
        // extend the existing maps and row 2 appends one.
        if (index == elements->size())
            elements->emplace_back(TemplateValue::Map{});
        if (!(*elements)[index].map())
            throw TemplateError(QStringLiteral("The json property \"%1\" holds a list that is not of maps").arg(property.name));
        // A row without the field still gets the key, with null.
        const TemplateValue *cell = (*rows)[index].member(field);
        (*elements)[index].setMember(field, cell ? *cell : TemplateValue());
    }
}

// The reference points into the property list, so it must not be used after another property is
// appended.
JSONProperty &JSONBuilder::lastProperty(const QString &tagName, const QString &argument)
{
    if (m_properties.isEmpty())
        throw TemplateError(QStringLiteral("The json %1 tag \"%2\" comes before any property").arg(tagName, argument));
    return m_properties.last();
}
