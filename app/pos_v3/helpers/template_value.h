#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class TemplateFunctionContext;

// A value a template can name: absent, a text, a flag, a number, a list, a map that keeps its key
// order, or a function that the engine calls for a section or variable tag of its name.
class TemplateValue
{
public:
    using List = std::vector<TemplateValue>;
    using Map = std::vector<std::pair<QString, TemplateValue>>;
    // Answers the text written unescaped in the tag's place; none writes nothing.
    using Function = std::function<std::optional<QString>(TemplateFunctionContext &)>;

    TemplateValue() = default;
    TemplateValue(QString text) : m_value(std::move(text)) {}
    TemplateValue(const char *text) : m_value(QString::fromUtf8(text)) {}
    TemplateValue(bool flag) : m_value(flag) {}
    TemplateValue(double number) : m_value(number) {}
    TemplateValue(List list) : m_value(std::move(list)) {}
    TemplateValue(Map map) : m_value(std::move(map)) {}
    TemplateValue(Function function) : m_value(std::move(function)) {}
    // An optional text: absent when empty.
    TemplateValue(const std::optional<QString> &text);

    [[nodiscard]] bool isAbsent() const { return std::holds_alternative<std::monostate>(m_value); }
    [[nodiscard]] const QString *text() const { return std::get_if<QString>(&m_value); }
    [[nodiscard]] const bool *flag() const { return std::get_if<bool>(&m_value); }
    [[nodiscard]] const double *number() const { return std::get_if<double>(&m_value); }
    [[nodiscard]] const List *list() const { return std::get_if<List>(&m_value); }
    [[nodiscard]] List *list() { return std::get_if<List>(&m_value); }
    [[nodiscard]] const Map *map() const { return std::get_if<Map>(&m_value); }
    [[nodiscard]] Map *map() { return std::get_if<Map>(&m_value); }
    [[nodiscard]] const Function *function() const { return std::get_if<Function>(&m_value); }

    // The entry of a map by key, or the element of a list by a whole-number key; null when there is none.
    [[nodiscard]] const TemplateValue *member(const QString &key) const;
    // Sets a map's key in place, or appends it.
    void setMember(const QString &key, TemplateValue value);

    // Shortest decimal text with at least one decimal: 2.0, 2.5.
    [[nodiscard]] static QString numberText(double number);

private:
    std::variant<std::monostate, QString, bool, double, List, Map, Function> m_value;
};
