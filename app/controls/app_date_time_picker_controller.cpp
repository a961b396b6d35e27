/*
 * Turns wheel positions into a date-time held within optional limits. A new value, a new limit and
 * settle() all lead through clamped(). The range is worked out on demand from the limits or, where
 * one is absent, from the value itself, so year positions have meaning only against the present
 * firstYear().
 */
#include "controls/app_date_time_picker_controller.h"

#include <QLocale>

#include <algorithm>

AppDateTimePickerController::AppDateTimePickerController(QObject *parent) : QObject(parent) {}

QDateTime AppDateTimePickerController::lowest() const
{
    // An invalid date-time stands for no limit: a value in 2024 then gives 1924.
    return m_minimum.isValid() ? m_minimum : m_value.addYears(-kOpenRangeYears);
}

QDateTime AppDateTimePickerController::highest() const
{
    return m_maximum.isValid() ? m_maximum : m_value.addYears(kOpenRangeYears);
}

int AppDateTimePickerController::firstYear() const
{
    return lowest().date().year();
}

int AppDateTimePickerController::yearCount() const
{
    // At least one entry, even with reversed limits, so the year clamp in settle() keeps a valid
    // upper bound. Open on both sides, 2024 gives 1924 to 2124, 201 entries.
    return std::max(1, highest().date().year() - firstYear() + 1);
}

QDateTime AppDateTimePickerController::clamped(const QDateTime &dateTime) const
{
    if (m_minimum.isValid() && dateTime < m_minimum)
        return m_minimum;
    if (m_maximum.isValid() && dateTime > m_maximum)
        return m_maximum;
    return dateTime;
}

void AppDateTimePickerController::setMode(Mode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit rangeChanged();
}

void AppDateTimePickerController::setMinimum(const QDateTime &minimum)
{
    if (m_minimum == minimum)
        return;
    m_minimum = minimum;
    emit rangeChanged();
    setValue(m_value);
}

void AppDateTimePickerController::setMaximum(const QDateTime &maximum)
{
    if (m_maximum == maximum)
        return;
    m_maximum = maximum;
    emit rangeChanged();
    setValue(m_value);
}

void AppDateTimePickerController::setValue(const QDateTime &value)
{
    const QDateTime next = clamped(value.isValid() ? value : QDateTime::currentDateTime());
    if (m_value == next)
        return;
    // With a side left open the year wheel is laid out around the value, so a new value shifts the
    // range as well, and that is announced first.
    const bool yearsMove = !m_minimum.isValid() || !m_maximum.isValid();
    m_value = next;
    if (yearsMove)
        emit rangeChanged();
    emit valueChanged();
}

void AppDateTimePickerController::settle(int yearIndex, int monthIndex, int dayIndex, int hour, int minute)
{
    const int year = firstYear() + std::clamp(yearIndex, 0, yearCount() - 1);
    const int month = std::clamp(monthIndex, 0, 11) + 1;
    // The chosen month limits the day: index 30 in February 2024 is clamped to 28 and becomes the
    // 29th.
    const int day = std::clamp(dayIndex, 0, QDate(year, month, 1).daysInMonth() - 1) + 1;
    const QTime time(std::clamp(hour, 0, 23), std::clamp(minute, 0, 59));
    // Date mode keeps the value's time of day, seconds included; a time taken from the wheels has
    // zero seconds.
    const QDateTime wanted(QDate(year, month, day), m_mode == Mode::Date ? m_value.time() : time);
    const QDateTime next = clamped(m_mode == Mode::Time ? QDateTime(m_value.date(), time) : wanted);
    const bool changed = next != m_value;
    m_value = next;
    if (changed)
        emit valueChanged();
    emit settled(m_value);
}

QString AppDateTimePickerController::monthName(int monthIndex)
{
    return QLocale().monthName(std::clamp(monthIndex, 0, 11) + 1, QLocale::ShortFormat);
}

QString AppDateTimePickerController::timePart(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
