#include "mustache_template.h"

#include "template_error.h"
#include "template_function_context.h"

#include <kainjow/mustache.hpp>

#include <QStringList>

#include <deque>
#include <memory>
#include <unordered_map>

namespace {

namespace mustache = kainjow::mustache;

// A function's answer stands in the output as its index between two private-use marks until the
// whole template is rendered: the engine would otherwise read the answer as a template again.
constexpr char16_t kOpenMark = u'\uE000';
constexpr char16_t kCloseMark = u'\uE001';

// & < > " ' / as HTML entities; every other character as it is.
std::string escapeUtf8(const std::string &text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text) {
        // Going byte by byte is enough for UTF-8, as the bytes of a multi-byte character are all
        // above 127 and match none of these cases. The & of an entity just written is not read
        // again, so it is not escaped twice.
        switch (character) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#x27;"; break;
        case '/': escaped += "&#x2F;"; break;
        default: escaped += character;
        }
    }
    return escaped;
}

// The engine's context over our values: kainjow sees shallow stand-ins for sections and variables,
// every name is resolved here against the values themselves.
class Renderer final : public mustache::basic_context<std::string>
{
public:
    explicit Renderer(const TemplateValue &values) { push(proxy(values)); }

    // The innermost context stands at the front, so resolve() meets it first and pop() takes off
    // the latest one.
    void push(const mustache::data *data) override { m_stack.insert(m_stack.begin(), data); }
    void pop() override { m_stack.erase(m_stack.begin()); }
    [[nodiscard]] const mustache::data *get(const std::string &name) const override
    {
        const TemplateValue *value = resolve(QString::fromStdString(name));
        // Stand-ins are made on first use; the values they stand for do not change while rendering.
        return value ? const_cast<Renderer *>(this)->proxy(*value) : nullptr;
    }
    [[nodiscard]] const mustache::data *get_partial(const std::string &) const override { return nullptr; }

    // Only the first part of a dotted name is searched from the innermost scope outwards; the
    // other parts must lie inside what was found. For "a.b", an inner "a" without "b" gives null
    // even when an outer "a" has one.
    [[nodiscard]] const TemplateValue *resolve(const QString &name) const
    {
        // Handled before the split, which would turn "." into two empty parts. The front exists
        // because the constructor's push is not undone while rendering.
        if (name == u".")
            return valueOf(m_stack.front());
        const QStringList parts = name.split(u'.');
        const TemplateValue *found = nullptr;
        for (const mustache::data *data : m_stack) {
            const TemplateValue *scope = valueOf(data);
            if (scope && (found = scope->member(parts.first())))
                break;
        }
        for (qsizetype index = 1; found && index < parts.size(); ++index)
            found = found->member(parts[index]);
        return found;
    }

    [[nodiscard]] QString render(const QString &text)
    {
        mustache::mustache parsed(text.toStdString());
        parsed.set_custom_escape(escapeUtf8);
        if (!parsed.is_valid())
            throw TemplateError(QString::fromStdString(parsed.error_message()));
        const std::string output = parsed.render(*this);
        // Parsing has passed by now, so an error found here arose during the render itself.
        if (!parsed.is_valid())
            throw TemplateError(QString::fromStdString(parsed.error_message()));
        return QString::fromStdString(output);
    }

    [[nodiscard]] QString renderWithTop(const QString &text, const TemplateValue &top)
    {
        // Kept to the end of the render, so no later value takes its address in the stand-in tables.
        const TemplateValue &kept = m_keptValues.emplace_back(top);
        push(proxy(kept));
        // The destructor takes the top off even when render() throws; otherwise its names would
        // stay visible to the rest of the template.
        struct Popper
        {
            Renderer &renderer;
            ~Popper() { renderer.pop(); }
        } popper{*this};
        return render(text);
    }

    [[nodiscard]] QString withFunctionAnswers(const QString &rendered) const
    {
        QString result;
        result.reserve(rendered.size());
        // With "A" and "B" stored, an open mark, "1" and a close mark become "B", and the loop
        // goes on after the close mark. An open mark without a close mark, or without a stored
        // index between them, is copied as it is. An inserted answer is not searched for marks.
        for (qsizetype index = 0; index < rendered.size(); ++index) {
            const qsizetype close = rendered[index] == kOpenMark ? rendered.indexOf(kCloseMark, index + 1) : -1;
            bool isMark = false;
            const qsizetype answer = close < 0 ? -1 : rendered.mid(index + 1, close - index - 1).toLongLong(&isMark);
            if (isMark && answer >= 0 && answer < qsizetype(m_answers.size())) {
                result += m_answers[std::size_t(answer)];
                index = close;
            } else {
                result += rendered[index];
            }
        }
        return result;
    }

private:
    class FunctionContext final : public TemplateFunctionContext
    {
    public:
        FunctionContext(Renderer &renderer, QString rawText) : m_renderer(renderer), m_rawText(std::move(rawText)) {}
        [[nodiscard]] const QString &rawText() const override { return m_rawText; }
        [[nodiscard]] const TemplateValue *resolve(const QString &name) const override { return m_renderer.resolve(name); }
        [[nodiscard]] QString render(const QString &text, const TemplateValue &top) override
        {
            return m_renderer.renderWithTop(text, top);
        }

    private:
        Renderer &m_renderer;
        QString m_rawText;
    };

    std::string call(const TemplateValue::Function &function, const std::string &rawText)
    {
        FunctionContext context(*this, QString::fromStdString(rawText));
        const std::optional<QString> answer = function(context);
        if (!answer)
            return {};
        // The index is taken after the function has run, since tags inside its section may have
        // stored answers first: if they took 0 and 1, this answer is 2. Digits and marks pass
        // through escapeUtf8() unchanged.
        m_answers.push_back(*answer);
        return (QString(kOpenMark) + QString::number(m_answers.size() - 1) + QString(kCloseMark)).toStdString();
    }

    mustache::data standIn(const TemplateValue &value)
    {
        if (const QString *text = value.text())
            return mustache::data(text->toStdString());
        if (const bool *flag = value.flag())
            return mustache::data(*flag ? mustache::data::type::bool_true : mustache::data::type::bool_false);
        if (const double *number = value.number())
            return mustache::data(TemplateValue::numberText(*number).toStdString());
        if (const TemplateValue::List *elements = value.list()) {
            mustache::data list(mustache::data::type::list);
            for (const TemplateValue &element : *elements)
                list.push_back(standIn(element));
            return list;
        }
        // An empty object is enough to enter the section; the names inside it come back through
        // get().
        if (value.map())
            return mustache::data(mustache::data::type::object);
        if (const TemplateValue::Function *function = value.function())
            return mustache::lambda([this, function = *function](const std::string &text) { return call(function, text); });
        // Absent: writes nothing, hides its section, shows its inverted section.
        return mustache::data(mustache::data::type::bool_false);
    }

    void index(const mustache::data &data, const TemplateValue &value)
    {
        m_values.emplace(&data, &value);
        if (const TemplateValue::List *elements = value.list()) {
            for (std::size_t element = 0; element < elements->size(); ++element)
                index(data.list_value()[element], (*elements)[element]);
        }
    }

    const mustache::data *proxy(const TemplateValue &value)
    {
        auto &data = m_proxies[&value];
        if (!data) {
            data = std::make_unique<mustache::data>(standIn(value));
            index(*data, value);
        }
        return data.get();
    }

    [[nodiscard]] const TemplateValue *valueOf(const mustache::data *data) const
    {
        const auto found = m_values.find(data);
        return found == m_values.cend() ? nullptr : found->second;
    }

    std::vector<const mustache::data *> m_stack;
    std::unordered_map<const TemplateValue *, std::unique_ptr<mustache::data>> m_proxies;
    std::unordered_map<const mustache::data *, const TemplateValue *> m_values;
    // A deque, because adding at its end leaves references to earlier elements valid, and both
    // tables hold such addresses.
    std::deque<TemplateValue> m_keptValues;
    std::vector<QString> m_answers;
};

} // namespace

QString MustacheTemplate::render(const QString &text, const TemplateValue &values)
{
    Renderer renderer(values);
    return renderer.withFunctionAnswers(renderer.render(text));
}
