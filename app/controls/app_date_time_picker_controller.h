#pragma once

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The wheels of AppDateTimePicker: which entries each wheel has and the date-time they settle on,
// kept between the earliest and latest allowed.
class AppDateTimePickerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY rangeChanged)
    Q_PROPERTY(QDateTime minimum READ minimum WRITE setMinimum NOTIFY rangeChanged)
    Q_PROPERTY(QDateTime maximum READ maximum WRITE setMaximum NOTIFY rangeChanged)
    Q_PROPERTY(QDateTime value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(int firstYear READ firstYear NOTIFY rangeChanged)
    Q_PROPERTY(int yearCount READ yearCount NOTIFY rangeChanged)
    Q_PROPERTY(int daysInMonth READ daysInMonth NOTIFY valueChanged)
    Q_PROPERTY(int yearIndex READ yearIndex NOTIFY valueChanged)
    Q_PROPERTY(int monthIndex READ monthIndex NOTIFY valueChanged)
    Q_PROPERTY(int dayIndex READ dayIndex NOTIFY valueChanged)
    Q_PROPERTY(int hour READ hour NOTIFY valueChanged)
    Q_PROPERTY(int minute READ minute NOTIFY valueChanged)

public:
    enum class Mode { Date, Time, DateAndTime };
    Q_ENUM(Mode)

    // How far the wheels reach when no limit is given.
    static constexpr int kOpenRangeYears = 100;

    explicit AppDateTimePickerController(QObject *parent = nullptr);

    [[nodiscard]] Mode mode() const { return m_mode; }
    [[nodiscard]] QDateTime minimum() const { return m_minimum; }
    [[nodiscard]] QDateTime maximum() const { return m_maximum; }
    [[nodiscard]] QDateTime value() const { return m_value; }
    [[nodiscard]] int firstYear() const;
    [[nodiscard]] int yearCount() const;
    [[nodiscard]] int daysInMonth() const { return m_value.date().daysInMonth(); }
    [[nodiscard]] int yearIndex() const { return m_value.date().year() - firstYear(); }
    [[nodiscard]] int monthIndex() const { return m_value.date().month() - 1; }
    [[nodiscard]] int dayIndex() const { return m_value.date().day() - 1; }
    [[nodiscard]] int hour() const { return m_value.time().hour(); }
    [[nodiscard]] int minute() const { return m_value.time().minute(); }

    void setMode(Mode mode);
    void setMinimum(const QDateTime &minimum);
    void setMaximum(const QDateTime &maximum);
    void setValue(const QDateTime &value);

    // The wheels came to rest: the day is kept within its month and the whole within the limits.
    Q_INVOKABLE void settle(int yearIndex, int monthIndex, int dayIndex, int hour, int minute);
    [[nodiscard]] Q_INVOKABLE static QString monthName(int monthIndex);
    // An hour or minute as two digits.
    [[nodiscard]] Q_INVOKABLE static QString timePart(int value);

signals:
    void rangeChanged();
    void valueChanged();
    // Each date-time the wheels settle on.
    void settled(const QDateTime &dateTime);

private:
    [[nodiscard]] QDateTime lowest() const;
    [[nodiscard]] QDateTime highest() const;
    [[nodiscard]] QDateTime clamped(const QDateTime &dateTime) const;

    Mode m_mode = Mode::Date;
    QDateTime m_minimum;
    QDateTime m_maximum;
    QDateTime m_value = QDateTime::currentDateTime();
};
