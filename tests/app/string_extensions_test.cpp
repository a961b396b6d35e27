#include "string_extensions.h"
#include "support/text_fit.h"

#include <QTextLayout>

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

// Where the minus of a number is drawn in a right-to-left paragraph: left of its first digit, as
// the totals show it, whether the number stands alone or before a Latin or an Arabic currency.
TEST(StringExtensions, ANegativeNumberKeepsItsMinusBeforeItsDigitsInArabicText)
{
    const auto minusIsLeftOfDigits = [](const QString &text) {
        QTextLayout layout(text, QFont());
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        layout.setTextOption(option);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const qsizetype minus = text.indexOf(u'-');
        return TextFit::glyphX(layout, minus) < TextFit::glyphX(layout, minus + 1);
    };
    for (const char *number : {"-1.0", "-7.25 EGP", "-7.25 ج.م", "-1"}) {
        const QString text = QString::fromUtf8(number);
        EXPECT_TRUE(minusIsLeftOfDigits(StringExtensions::signFirst(text))) << number;
    }
    EXPECT_FALSE(minusIsLeftOfDigits(QStringLiteral("-1.0"))) << "a bare minus is drawn after the digits in Arabic";
    EXPECT_EQ(StringExtensions::signFirst(QStringLiteral("7.25 EGP")), QStringLiteral("7.25 EGP"));
}
