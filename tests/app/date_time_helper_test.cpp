/*
 * Pins the text and the day arithmetic of DateTimeHelper: patterns in English and Arabic,
 * conversions between UTC and local time, truncation, and comparison by calendar day. The language
 * is state shared by the whole process, so tests set what they need and the fixture restores
 * English. Tests where the offset matters put a fixed zone in place for their own length, which
 * keeps the results independent of the machine.
 */
#include "app_localizations.h"
#include "date_time_helper.h"
#include "support/local_zone.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// The single-digit day and minute show whether padding is applied, and an hour past noon separates
// the 12-hour patterns from the 24-hour ones.
const QDateTime kAfternoon(QDate(2024, 5, 2), QTime(14, 5, 9), Qt::LocalTime);

class DateTimeHelperTest : public ::testing::Test
{
protected:
    // Runs after a failed test too, so Arabic does not leak into the tests that follow.
    void TearDown() override { AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en")); }
};

} // namespace

TEST_F(DateTimeHelperTest, FormatsEveryPatternInEnglish)
{
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    // The at sign appears both quoted and bare in the patterns, and must come out as the same
    // plain character.
    const struct
    {
        const char *pattern;
        const char *text;
    } cases[] = {
        {"EEE, d MMM yyyy", "Thu, 2 May 2024"},
        {"EEE, dd MMM yyyy", "Thu, 02 May 2024"},
        {"EEE, d MMM yyyy '@' h:mm a", "Thu, 2 May 2024 @ 2:05 PM"},
        {"EEE, dd MMM yyyy @ hh:mm a", "Thu, 02 May 2024 @ 02:05 PM"},
        {"hh:mm a", "02:05 PM"},
        {"hh:mm:ss a", "02:05:09 PM"},
        {"yyyy-MM-dd", "2024-05-02"},
        {"yyyy-MM-dd HH:mm:ss", "2024-05-02 14:05:09"},
        {"yyyyMMdd-HHmmss", "20240502-140509"},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(DateTimeHelper::formatDate(kAfternoon, QString::fromLatin1(testCase.pattern)).toStdString(), testCase.text)
            << testCase.pattern;
}

TEST_F(DateTimeHelperTest, FormatsInArabicOnlyWhenLocalized)
{
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("ar"));

    const QString localized = DateTimeHelper::formatDate(kAfternoon, QStringLiteral("EEE, d MMM yyyy"));
    EXPECT_TRUE(localized.contains(QStringLiteral("مايو"))) << localized.toStdString();
    EXPECT_FALSE(localized.contains(QStringLiteral("May")));
    // The digits and the afternoon mark change with the language, not just the month and day
    // names.
    EXPECT_EQ(DateTimeHelper::formatDate(kAfternoon, QStringLiteral("hh:mm a")), QStringLiteral("٠٢:٠٥ م"));

    // The last argument switches localisation off, which gives English text although the current
    // language is Arabic.
    EXPECT_EQ(DateTimeHelper::formatDate(kAfternoon, QStringLiteral("EEE, d MMM yyyy"), false), QStringLiteral("Thu, 2 May 2024"));
    // Stays in Latin digits under Arabic, unlike asFullDate below, which follows the language.
    EXPECT_EQ(DateTimeHelper::asDate(kAfternoon), QStringLiteral("2024-05-02"));
    EXPECT_EQ(DateTimeHelper::asFullDate(kAfternoon), localized);
}

TEST_F(DateTimeHelperTest, ArabicDatesSeparateWithTheArabicCommaAndNoAtSign)
{
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("ar"));
    // U+060C, the Arabic comma, which must replace the Latin one.
    const QString comma(QChar(0x060C));
    for (const char *pattern : {"EEE, d MMM yyyy", "EEE, d MMM yyyy '@' h:mm a", "EEE, dd MMM yyyy @ hh:mm a"}) {
        const QString text = DateTimeHelper::formatDate(kAfternoon, QString::fromLatin1(pattern));
        EXPECT_FALSE(text.contains(u',') || text.contains(u'@')) << pattern << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(comma)) << pattern;
        // The comma has to sit directly against the word before it, so dropping the at sign must
        // not leave a space in front of it.
        EXPECT_FALSE(text.contains(QStringLiteral(" ") + comma)) << pattern << ": " << text.toStdString();
    }
    EXPECT_EQ(DateTimeHelper::formatDate(kAfternoon, QStringLiteral("EEE, d MMM yyyy '@' h:mm a"), false), QStringLiteral("Thu, 2 May 2024 @ 2:05 PM"));
}

TEST_F(DateTimeHelperTest, DeletionDateIsReadAsUtcAndShownInLocalTime)
{
    // POSIX zone strings count the other way round: UTC-3 is three hours ahead of UTC.
    const LocalZone plusThree("UTC-3");
    // 22:30 UTC on 1 May is 01:30 on 2 May at +3, so the day shown moves on by one.
    EXPECT_EQ(DateTimeHelper::formatDeletionDateUtc(QStringLiteral("2024-05-01 22:30:00")), QStringLiteral("Thu, 2 May 2024"));
    EXPECT_THROW((void)DateTimeHelper::formatDeletionDateUtc(QStringLiteral("01/05/2024")), std::invalid_argument);
}

TEST_F(DateTimeHelperTest, TimeStampsBecomeTheirDateAsWritten)
{
    // The date is kept as written, with no zone applied: 23:30 UTC stays on 1 May even where local
    // time is already 2 May.
    EXPECT_EQ(DateTimeHelper::convertTimeStampToDate(QStringLiteral("2024-05-01T23:30:00.123Z")), QStringLiteral("2024-05-01"));
    EXPECT_EQ(DateTimeHelper::convertTimeStampToDate(QStringLiteral("2024-05-01 08:00:00")), QStringLiteral("2024-05-01"));
    EXPECT_EQ(DateTimeHelper::convertTimeStampToDate(QStringLiteral("2024-05-01")), QStringLiteral("2024-05-01"));
    // An empty stamp is refused with an exception, just like unreadable text, so callers cannot
    // mistake it for a date.
    EXPECT_THROW((void)DateTimeHelper::convertTimeStampToDate(QString()), std::invalid_argument);
    EXPECT_THROW((void)DateTimeHelper::convertTimeStampToDate(QStringLiteral("yesterday")), std::invalid_argument);
}

TEST_F(DateTimeHelperTest, TruncatesToDayAndToMinute)
{
    const QDateTime precise(QDate(2024, 5, 2), QTime(14, 5, 9, 731), Qt::LocalTime);
    EXPECT_EQ(DateTimeHelper::dateTimeToDateOnly(precise), QDateTime(QDate(2024, 5, 2), QTime(0, 0), Qt::LocalTime));
    // Milliseconds go along with the seconds: 14:05:09.731 becomes 14:05:00.000.
    EXPECT_EQ(DateTimeHelper::dateTimeToZeroSeconds(precise), QDateTime(QDate(2024, 5, 2), QTime(14, 5), Qt::LocalTime));
}

TEST_F(DateTimeHelperTest, IsAfterComparesCalendarDaysOnly)
{
    const QDateTime lastOfYear(QDate(2023, 12, 31), QTime(23, 0), Qt::LocalTime);
    const QDateTime firstOfYear(QDate(2024, 1, 1), QTime(1, 0), Qt::LocalTime);
    const QDateTime sameDayLater(QDate(2024, 1, 1), QTime(22, 0), Qt::LocalTime);

    // Asks whether the second date lies on or after the first. These two are two hours apart but
    // on different days.
    EXPECT_TRUE(DateTimeHelper::isAfter(lastOfYear, firstOfYear));
    EXPECT_FALSE(DateTimeHelper::isAfter(firstOfYear, lastOfYear));
    // Two times on one day give true in either order, so the answer means "not before" rather than
    // strictly after.
    EXPECT_TRUE(DateTimeHelper::isAfter(firstOfYear, sameDayLater));
    EXPECT_TRUE(DateTimeHelper::isAfter(sameDayLater, firstOfYear));
}

TEST_F(DateTimeHelperTest, IsAfterUtcComparesUtcDays)
{
    const LocalZone plusThree("UTC-3");
    // 1 January 01:00 at +3 is still 31 December in UTC.
    const QDateTime earlyLocal(QDate(2024, 1, 1), QTime(1, 0), Qt::LocalTime);
    const QDateTime storedUtc(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc());
    EXPECT_TRUE(DateTimeHelper::isAfter(storedUtc, earlyLocal));
    // In UTC the second time is 22:00 on 31 December, a day before the stored one, so the answer
    // turns to false.
    EXPECT_FALSE(DateTimeHelper::isAfterUtc(storedUtc, earlyLocal));
}
