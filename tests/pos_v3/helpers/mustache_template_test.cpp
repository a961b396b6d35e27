/*
 * Renders small Mustache templates against one shared set of values and compares the whole output,
 * or checks the reason with which a template is refused. The passing cases are tables run by one
 * helper, grouped into the engine's own rules, the JSON sections and the base64 TLV sections. The
 * refused cases run in a loop that expects a TemplateError. Changing one of the shared values
 * changes the expected text of the cases that read it, often in more than one table.
 */
#include "pos_v3/helpers/json_builder.h"
#include "pos_v3/helpers/mustache_template.h"
#include "pos_v3/helpers/template_error.h"
#include "pos_v3/helpers/template_function_context.h"
#include "pos_v3/helpers/tlv_builder.h"

#include <gtest/gtest.h>

namespace {

// The keys cover the kinds of value a tag can meet: text, empty text, flags, an absent value,
// filled and empty lists, and functions. The JSON and TLV builders sit among them under ordinary
// names, so a template reaches them with a normal section tag.
TemplateValue receiptLikeValues()
{
    // Quantities are doubles and print with their decimal: 2.0 gives "2.0", not "2". The entries'
    // order counts too: the JSON case for a whole list expects title before qty, which is the
    // order written here and not the alphabetical one.
    TemplateValue::Map tea{{"title", "Tea"}, {"qty", 2.0}};
    // The quotes in the title tell the two escapings apart: a variable tag writes them as &quot;
    // while the JSON builder writes a backslash before each.
    TemplateValue::Map bread{{"title", "خبز \"طازج\""}, {"qty", 1.5}};
    TemplateValue::Map values{
        {"json", JSONBuilder::buildJSON()},
        {"tlv", TLVBuilder::buildTLV()},
        {"customer_name", "A<b>&\"'/c"},
        {"grand_total", "10.00"},
        {"server_transaction_id", TemplateValue()},
        {"is_offline", false},
        {"has_payment", true},
        {"empty_text", ""},
        {"items", TemplateValue::List{tea}},
        {"two_items", TemplateValue::List{tea, bread}},
        {"payments", TemplateValue::List{}},
        {"path", "C:\\receipts"},
        // Shows what a function is given: its raw text, unrendered, written back unescaped.
        {"raw", TemplateValue::Function([](TemplateFunctionContext &context) -> std::optional<QString> {
             // The angle brackets mark where the function's answer begins and ends, so an empty
             // argument still shows as "<>", and an escaped answer would show as &lt; and &gt;.
             return u'<' + context.rawText() + u'>';
         })},
        {"silent", TemplateValue::Function([](TemplateFunctionContext &) -> std::optional<QString> { return std::nullopt; })},
    };
    return values;
}

struct Case
{
    const char *name;
    const char *text;
    QString expected;
};

// The values are built once for the whole table, so state that a builder kept from one rendering
// would spoil a later case. A wrong text is reported and the loop goes on, but a TemplateError
// thrown by a case leaves the loop and ends the test.
void expectRenders(const std::vector<Case> &cases)
{
    const TemplateValue values = receiptLikeValues();
    for (const Case &item : cases) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(MustacheTemplate::render(QString::fromUtf8(item.text), values), item.expected);
    }
}

QString base64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

// Empty text counts as a value, so its section shows once, while false, an absent value and an
// empty list hide theirs. A name missing from the list element on top is looked up further out:
// inside items, grand_total still gives 10.00. A function's answer is not rendered again, hence
// the literal {{title}} in the expected text.
TEST(MustacheTemplate, EngineRulesForVariablesSectionsAndFunctions)
{
    expectRenders({
        {"six characters escaped", "{{customer_name}}", "A&lt;b&gt;&amp;&quot;&#x27;&#x2F;c"},
        {"triple braces unescaped", "{{{customer_name}}}", "A<b>&\"'/c"},
        {"ampersand tag unescaped", "{{& customer_name}}", "A<b>&\"'/c"},
        {"missing name writes nothing", "[{{no_such_key}}]", "[]"},
        {"absent value writes nothing", "[{{server_transaction_id}}]", "[]"},
        {"missing section hidden", "[{{#no_such_key}}x{{/no_such_key}}]", "[]"},
        {"missing inverted section shown", "[{{^no_such_key}}x{{/no_such_key}}]", "[x]"},
        {"absent section hidden, inverted shown", "[{{#server_transaction_id}}x{{/server_transaction_id}}{{^server_transaction_id}}y{{/server_transaction_id}}]", "[y]"},
        {"false hides, true shows", "[{{#is_offline}}off{{/is_offline}}{{#has_payment}}paid{{/has_payment}}]", "[paid]"},
        {"inverted false shows", "[{{^is_offline}}online{{/is_offline}}]", "[online]"},
        {"empty text shows once", "[{{#empty_text}}x{{/empty_text}}]", "[x]"},
        {"text section puts the text on top", "[{{#grand_total}}{{.}}{{/grand_total}}]", "[10.00]"},
        {"list repeats with each map on top", "{{#two_items}}{{title}} {{qty}};{{/two_items}}", "Tea 2.0;خبز &quot;طازج&quot; 1.5;"},
        {"names outside the list stay visible", "{{#items}}{{title}}={{grand_total}}{{/items}}", "Tea=10.00"},
        {"empty list hidden", "[{{#payments}}x{{/payments}}]", "[]"},
        {"empty list inverted shown", "[{{^payments}}none{{/payments}}]", "[none]"},
        {"dotted name indexes a list", "{{two_items.1.qty}}", "1.5"},
        {"partials write nothing", "[{{>footer}}]", "[]"},
        {"function gets the raw text, answer unescaped", "{{#raw}}{{title}} & {{/raw}}", "<{{title}} & >"},
        {"function in a list section", "{{#items}}{{#raw}}{{title}}{{/raw}}{{/items}}", "<{{title}}>"},
        {"function answering none writes nothing", "[{{#silent}}x{{/silent}}]", "[]"},
        {"function as variable gets empty text", "{{raw}}", "<>"},
    });
}

// A property tag names the entry and the value tags after it fill it; a property left without one
// is null. In the padding case items.title has one element and two_items.qty has two, so the first
// object gets Tea with 2.0 and the second gets qty 1.5 alone.
TEST(MustacheTemplate, JsonSectionsBuildObjects)
{
    expectRenders({
        {"example: lines and total",
         "{{#json}}{{#property}}lines{{/property}}{{#values}}items.title{{/values}}{{#values}}items.qty{{/values}}"
         "{{#property}}total{{/property}}{{#value}}grand_total{{/value}}{{/json}}",
         R"({"lines": [{"title": "Tea", "qty": 2.0}], "total": "10.00"})"},
        {"text of the section leaves no trace", "{{#json}}ignored {{grand_total}}{{/json}}", "{}"},
        {"plain variable tag writes an empty object", "{{json}}", "{}"},
        {"white space prevents the lookup", "{{#json}}{{#property}}t{{/property}}{{#value}} grand_total {{/value}}{{/json}}",
         R"({"t": "grand_total"})"},
        {"absent value is null", "{{#json}}{{#property}}id{{/property}}{{#value}}server_transaction_id{{/value}}{{/json}}",
         R"({"id": null})"},
        {"flags stay flags", "{{#json}}{{#property}}p{{/property}}{{#value}}has_payment{{/value}}{{/json}}", R"({"p": true})"},
        {"a whole list in map order", "{{#json}}{{#property}}all{{/property}}{{#value}}two_items{{/value}}{{/json}}",
         R"({"all": [{"title": "Tea", "qty": 2.0}, {"title": "خبز \"طازج\"", "qty": 1.5}]})"},
        {"a second value replaces the first", "{{#json}}{{#property}}x{{/property}}{{#value}}a{{/value}}{{#value}}grand_total{{/value}}{{/json}}",
         R"({"x": "10.00"})"},
        {"quote and backslash escaped", "{{#json}}{{#property}}pa\"th{{/property}}{{#value}}path{{/value}}{{/json}}",
         R"({"pa\"th": "C:\\receipts"})"},
        {"two sections, two objects",
         "{{#json}}{{#property}}a{{/property}}{{/json}}|{{#json}}{{#property}}b{{/property}}{{/json}}", R"({"a": null}|{"b": null})"},
        {"a new builder for each list element", "{{#items}}{{#json}}{{#property}}t{{/property}}{{#value}}title{{/value}}{{/json}}{{/items}}",
         R"({"t": "Tea"})"},
        {"values pad to the longest list",
         "{{#json}}{{#property}}l{{/property}}{{#values}}items.title{{/values}}{{#values}}two_items.qty{{/values}}{{/json}}",
         R"({"l": [{"title": "Tea", "qty": 2.0}, {"qty": 1.5}]})"},
        {"a missing field is null", "{{#json}}{{#property}}l{{/property}}{{#values}}items.nope{{/values}}{{/json}}",
         R"({"l": [{"nope": null}]})"},
    });
}

TEST(MustacheTemplate, TlvSectionsBuildBase64)
{
    // Each entry is a tag byte, a length byte and the value's UTF-8 bytes: "10.00" takes 2 + 5 and
    // "null" 2 + 4, together the 13 given to QByteArray. The literals are split before AB because
    // a hex escape would take those letters as further digits.
    expectRenders({
        {"example: tag 1 with AB", "{{#tlv}}{{#tag}}1{{/tag}}{{#value}}AB{{/value}}{{/tlv}}", base64(QByteArray("\x01\x02" "AB", 4))},
        {"values resolved, absent as null",
         "{{#tlv}}{{#tag}}1{{/tag}}{{#value}}grand_total{{/value}}{{#tag}} 2 {{/tag}}{{#value}}server_transaction_id{{/value}}{{/tlv}}",
         base64(QByteArray("\x01\x05" "10.00" "\x02\x04" "null", 13))},
        {"a multi-byte character counts all its bytes", "{{#tlv}}{{#tag}}3{{/tag}}{{#value}}ب{{/value}}{{/tlv}}",
         base64(QByteArray("\x03\x02") + QByteArray("ب"))},
        {"no tags give empty text", "[{{#tlv}}text{{/tlv}}]", "[]"},
        {"plain variable tag writes nothing", "[{{tlv}}]", "[]"},
    });
    // The longest value the length byte can count.
    const TemplateValue values = receiptLikeValues();
    // No value has this name, so the text itself is written. Tag 255 and length 255 each fill
    // their byte, giving two 0xff bytes before the text; one more character is refused in the next
    // test.
    const QString longest = QString(255, u'x');
    EXPECT_EQ(MustacheTemplate::render(QStringLiteral("{{#tlv}}{{#tag}}255{{/tag}}{{#value}}%1{{/value}}{{/tlv}}").arg(longest), values),
              base64(QByteArray("\xff\xff") + longest.toLatin1()));
}

TEST(MustacheTemplate, RefusedTemplatesEndTheRenderingWithTheirReason)
{
    // Each pair is a template and a part of the message expected for it. The order of tags matters
    // in several: a value needs a property or tag before it, and a property that already holds a
    // single value cannot then take a list.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("{{#items}}unclosed"), QStringLiteral("Unclosed section")},
        {QStringLiteral("{{#json}}{{#value}}grand_total{{/value}}{{/json}}"), QStringLiteral("before any property")},
        {QStringLiteral("{{#json}}{{#values}}items.title{{/values}}{{/json}}"), QStringLiteral("before any property")},
        {QStringLiteral("{{#json}}{{#property}}p{{/property}}{{#values}}items{{/values}}{{/json}}"), QStringLiteral("list.field")},
        {QStringLiteral("{{#json}}{{#property}}p{{/property}}{{#values}}grand_total.x{{/values}}{{/json}}"), QStringLiteral("no list of maps")},
        {QStringLiteral("{{#json}}{{#property}}p{{/property}}{{#values}}nothing.x{{/values}}{{/json}}"), QStringLiteral("no list of maps")},
        {QStringLiteral("{{#json}}{{#property}}p{{/property}}{{#value}}grand_total{{/value}}{{#values}}items.qty{{/values}}{{/json}}"),
         QStringLiteral("not a list")},
        {QStringLiteral("{{#tlv}}{{#value}}grand_total{{/value}}{{/tlv}}"), QStringLiteral("before any tag")},
        {QStringLiteral("{{#tlv}}{{#tag}}one{{/tag}}{{/tlv}}"), QStringLiteral("not a whole number")},
        {QStringLiteral("{{#tlv}}{{#tag}}256{{/tag}}{{/tlv}}"), QStringLiteral("not a whole number")},
        {QStringLiteral("{{#tlv}}{{#tag}}1{{/tag}}{{#value}}%1{{/value}}{{/tlv}}").arg(QString(256, u'x')), QStringLiteral("longer than 255")},
    };
    const TemplateValue values = receiptLikeValues();
    for (const auto &[text, reason] : cases) {
        SCOPED_TRACE(text.toStdString());
        // A template that renders after all is reported here without stopping the loop. Just
        // TemplateError is caught, so an exception of another type fails the test instead of
        // passing for a refusal.
        try {
            (void)MustacheTemplate::render(text, values);
            ADD_FAILURE() << "rendered";
        } catch (const TemplateError &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(reason)) << error.what();
        }
    }
}
