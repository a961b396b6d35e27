#include "string_extensions.h"

#include <gtest/gtest.h>

TEST(StringExtensions, InitialsOfTheFirstTwoWords)
{
    const struct
    {
        const char *text;
        const char *initials;
    } cases[] = {
        {"Amal   Haddad", "AH"}, {"amal", "a"}, {"Amal Noor Haddad", "AN"}, {"   ", ""}, {"", ""}, {"  Amal Haddad  ", "AH"},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(StringExtensions::getInitials(QString::fromUtf8(testCase.text)).toStdString(), testCase.initials)
            << '"' << testCase.text << '"';
}

TEST(StringExtensions, LineBreaksBecomeThreeBlanks)
{
    EXPECT_EQ(StringExtensions::linesToSpaces(QStringLiteral("a\nb\nc")), QStringLiteral("a   b   c"));
}

TEST(StringExtensions, ContainsIgnoringCase)
{
    EXPECT_TRUE(StringExtensions::containsIgnoreCase(QStringLiteral("Panadol Extra"), QStringLiteral("EXTRA")));
    EXPECT_FALSE(StringExtensions::containsIgnoreCase(QStringLiteral("Panadol"), QStringLiteral("extra")));
}
