/*
 * Checks how a date and time picker turns wheel positions into a value. Limits and a start value
 * are set first, a settle() call then reports where the wheels stopped, and the picker corrects
 * the result, stores it and emits it once through settled.
 */
#include "controls/app_date_time_picker_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using Mode = AppDateTimePickerController::Mode;

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return {QDate(year, month, day), QTime(hour, minute)};
}

class AppDateTimePickerControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_picker.setMinimum(at(2020, 1, 1));
        m_picker.setMaximum(at(2026, 6, 15, 12, 0));
        m_picker.setValue(at(2024, 1, 31, 9, 30));
    }

    // Turns a calendar date into zero-based wheel positions: with 2020 as first year, 1 February
    // 2024 becomes 4, 1, 0.
    void settle(int year, int month, int day, int hour = 0, int minute = 0)
    {
        m_picker.settle(year - m_picker.firstYear(), month - 1, day - 1, hour, minute);
    }

    AppDateTimePickerController m_picker;
};

TEST_F(AppDateTimePickerControllerTest, WheelsSpanTheAllowedYearsAndTheMonthsDays)
{
    EXPECT_EQ(m_picker.firstYear(), 2020);
    // Both end years count: 2020 to 2026 makes 7.
    EXPECT_EQ(m_picker.yearCount(), 7);
    EXPECT_EQ(m_picker.yearIndex(), 4);
    EXPECT_EQ(m_picker.daysInMonth(), 31);
    settle(2024, 2, 1);
    // 2024 is a leap year, so February has 29 days.
    EXPECT_EQ(m_picker.daysInMonth(), 29);
}

TEST_F(AppDateTimePickerControllerTest, SettlingKeepsTheDayInItsMonthAndTheWholeWithinTheLimits)
{
    struct Case
    {
        Mode mode;
        int year, month, day, hour, minute;
        QDateTime expected;
    } const cases[] = {
        {Mode::Date, 2023, 2, 31, 0, 0, at(2023, 2, 28, 9, 30)},       // day wheel still on 31; time kept
        {Mode::DateAndTime, 2026, 12, 1, 18, 5, at(2026, 6, 15, 12, 0)}, // past the latest
        {Mode::DateAndTime, 2020, 1, 1, 8, 45, at(2020, 1, 1, 8, 45)},
        {Mode::Time, 2020, 1, 1, 17, 15, at(2024, 1, 31, 17, 15)},      // date wheels are not shown
    };
    for (const Case &c : cases) {
        // The cases share one picker, so each starts again from the same value; the Date and Time
        // cases expect a part of it to be kept.
        m_picker.setValue(at(2024, 1, 31, 9, 30));
        m_picker.setMode(c.mode);
        QSignalSpy settled(&m_picker, &AppDateTimePickerController::settled);
        settle(c.year, c.month, c.day, c.hour, c.minute);
        EXPECT_EQ(m_picker.value(), c.expected) << int(c.mode);
        ASSERT_EQ(settled.size(), 1);
        EXPECT_EQ(settled.constFirst().constFirst().toDateTime(), c.expected);
    }
}

TEST(AppDateTimePickerController, WithoutLimitsTheYearsReachACenturyEachWay)
{
    AppDateTimePickerController picker;
    picker.setValue(at(2024, 5, 5));
    // 2024 less 100 is 1924, and 100 years on each side plus 2024 itself make 201.
    EXPECT_EQ(picker.firstYear(), 1924);
    EXPECT_EQ(picker.yearCount(), 201);
    EXPECT_EQ(AppDateTimePickerController::timePart(5), QStringLiteral("05"));
}

} // namespace
