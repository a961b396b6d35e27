/*
 * Checks the conversion of UTF-16 text and program arguments to UTF-8, where a text with an
 * unpaired surrogate becomes an empty string as a whole, just like an absent one.
 */
#include "utf8_conversion.h"

#include <gtest/gtest.h>

TEST(Utf8ConversionTest, ConvertsTextsOutsideAsciiAndRefusesBrokenOnes)
{
    struct Case
    {
        const char *name;
        const char16_t *text;
        std::string utf8;
    };
    // Some literals are split because a hex escape takes in every hex digit that follows: without
    // the break, "\xac" would swallow the 5 and "\xde00" the b.
    const Case cases[] = {
        {"absent", nullptr, ""},
        {"empty", u"", ""},
        {"ascii", u"--env=local", "--env=local"},
        {"two-byte", u"caf\u00e9", "caf\xc3\xa9"},
        {"arabic", u"\u0645\u062d\u0644", "\xd9\x85\xd8\xad\xd9\x84"},
        {"three-byte", u"\u20ac5", "\xe2\x82\xac" "5"},
        {"surrogate pair", u"\U0001F600!", "\xf0\x9f\x98\x80!"},
        {"lone high surrogate", u"a\xd83d", ""},
        {"high surrogate before text", u"\xd83dx", ""},
        {"lone low surrogate", u"\xde00" "b", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Utf8Conversion::toUtf8(c.text), c.utf8) << c.name;
}

TEST(Utf8ConversionTest, PassesTheArgumentsAfterTheProgramName)
{
    const char16_t *const none[] = {u"C:\\Vendora\\Vendora.exe"};
    EXPECT_TRUE(Utf8Conversion::argumentsAfterProgram(none).empty());
    EXPECT_TRUE(Utf8Conversion::argumentsAfterProgram({}).empty());

    // The broken third entry becomes an empty string instead of being dropped, so the arguments
    // after it keep their positions.
    const char16_t *const some[] = {u"Vendora.exe", u"--locale=ar", u"a\xdc00", u"\u0633"};
    EXPECT_EQ(Utf8Conversion::argumentsAfterProgram(some),
              (std::vector<std::string>{"--locale=ar", "", "\xd8\xb3"}));
}
