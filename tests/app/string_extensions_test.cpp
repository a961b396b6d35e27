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

// A name or a date put into a translation keeps the translation's own reading direction: an Arabic
// sentence that starts with a Latin name still reads right to left, and the reverse.
TEST(StringExtensions, AFilledValueLeavesTheTextsDirectionToTheTranslation)
{
    const QString arabic = StringExtensions::withValue(QStringLiteral("%s، سيتم حذف حسابك."), QStringLiteral("Mona Adel"));
    EXPECT_TRUE(arabic.isRightToLeft());
    EXPECT_TRUE(arabic.contains(QStringLiteral("Mona Adel")));
    const QString english = StringExtensions::withValue(QStringLiteral("%s, your account will be deleted."), QStringLiteral("منى عادل"));
    EXPECT_FALSE(english.isRightToLeft());
    EXPECT_FALSE(StringExtensions::withValue(QStringLiteral("Deleted on %s."), QStringLiteral("9 June")).contains(QStringLiteral("%s")));
    EXPECT_EQ(StringExtensions::withValue(QStringLiteral("No place-holder"), QStringLiteral("x")), QStringLiteral("No place-holder"));
}
