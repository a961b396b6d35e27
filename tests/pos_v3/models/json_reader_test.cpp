/*
 * Checks that the JSON reader tells 5.0 from 5 and reports bad fields by name. JsonReader::parse
 * marks numbers written as decimals, the typed getters read through the mark, and plain() turns
 * the result back into ordinary JSON. A getter that cannot deliver its type throws a
 * TypeException, while text that is not JSON fails earlier, in parse, with a FormatException.
 */
#include "pos_v3/models/json_reader.h"

#include "call_failures.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

TEST(JsonReader, DecimalsStayNumbersButNeverIntegers)
{
    const JsonReader json(JsonReader::parse(R"({"whole":5.0,"exp":5e0,"int":5,"neg":-2,"half":2.5,"text":"5.0",)"
                                            R"("quoted":"a\"1.0\\","list":[1.0,{"in":2.0}],"arabic":"سعر ٥٫٠"})"),
                          QStringLiteral("Probe"));
    EXPECT_EQ(json.number(QStringLiteral("whole")), 5.0);
    EXPECT_EQ(json.number(QStringLiteral("exp")), 5.0);
    EXPECT_EQ(json.number(QStringLiteral("half")), 2.5);
    EXPECT_EQ(json.integer(QStringLiteral("int")), 5);
    EXPECT_EQ(json.integer(QStringLiteral("neg")), -2);
    // The spelling decides, not the value: 5.0 and 5e0 are whole numbers but are still refused as
    // integers.
    EXPECT_THROW((void)json.integer(QStringLiteral("whole")), TypeException);
    EXPECT_THROW((void)json.integer(QStringLiteral("exp")), TypeException);
    EXPECT_THROW((void)json.integer(QStringLiteral("half")), TypeException);
    EXPECT_EQ(json.text(QStringLiteral("text")), QStringLiteral("5.0"));
    // Digits inside a string must stay unmarked. The escaped quote before 1.0 does not end the
    // string, and the escaped backslash does not hide the quote that does.
    EXPECT_EQ(json.text(QStringLiteral("quoted")), QStringLiteral("a\"1.0\\"));
    EXPECT_EQ(json.text(QStringLiteral("arabic")), QStringLiteral("سعر ٥٫٠"));
    EXPECT_THROW((void)json.object(QStringLiteral("whole")), TypeException) << "a marked decimal is no object";
    // The marks have to go at every depth, here inside a list and inside an object in that list.
    EXPECT_EQ(JsonReader::plain(JsonReader::parse(R"({"list":[1.0,{"in":2.5}]})")).toObject(),
              QJsonDocument::fromJson(R"({"list":[1,{"in":2.5}]})").object());
}

TEST(JsonReader, MissingNullAndWrongTypesNameTheRecordAndKey)
{
    const JsonReader json(JsonReader::parse(R"({"nothing":null,"flag":1,"list":[1]})"), QStringLiteral("Probe"));
    // Gives back "no error" when nothing is thrown, so a read that wrongly succeeds fails the
    // comparison.
    const auto message = [&](const std::function<void()> &read) -> std::string {
        try {
            read();
        } catch (const TypeException &error) {
            return error.what();
        }
        return "no error";
    };
    EXPECT_EQ(message([&] { (void)json.text(QStringLiteral("absent")); }), "Probe.absent is missing");
    // An explicit null counts as missing for a required field, and as an empty optional in
    // optionalText below.
    EXPECT_EQ(message([&] { (void)json.number(QStringLiteral("nothing")); }), "Probe.nothing is missing");
    EXPECT_EQ(message([&] { (void)json.flag(QStringLiteral("flag")); }), "Probe.flag must be a boolean");
    // The position in the list is part of the name. The number is not converted to text, just as 1
    // is not taken for a boolean above.
    EXPECT_EQ(message([&] { (void)json.texts(QStringLiteral("list")); }), "Probe.list[0] must be a text");
    EXPECT_EQ(json.optionalText(QStringLiteral("nothing")), std::nullopt);
    EXPECT_THROW(JsonReader::parse("{\"a\":"), FormatException);
}
