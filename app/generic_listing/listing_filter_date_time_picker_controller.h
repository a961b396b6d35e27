#pragma once

#include "controls/app_date_time_picker_controller.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The labelled date-time field of the filter forms: what it shows, the control at its end, and
// the date-time its picker hands over. An invalid QDateTime stands for "none".
class ListingFilterDateTimePickerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDateTime value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(bool dateOnly READ dateOnly WRITE setDateOnly NOTIFY formatChanged)
    Q_PROPERTY(bool timeOnly READ timeOnly WRITE setTimeOnly NOTIFY formatChanged)
    Q_PROPERTY(QString hint READ hint WRITE setHint NOTIFY formatChanged)
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY formatChanged)
    Q_PROPERTY(QDateTime selectedDateTime READ selectedDateTime NOTIFY selectedDateTimeChanged)
    Q_PROPERTY(QString displayText READ displayText NOTIFY selectedDateTimeChanged)
    Q_PROPERTY(bool isShown READ isShown NOTIFY valueChanged)
    Q_PROPERTY(Trailing trailing READ trailing NOTIFY selectedDateTimeChanged)
    Q_PROPERTY(AppDateTimePickerController::Mode mode READ mode NOTIFY formatChanged)
    Q_PROPERTY(QDateTime pickerStart READ pickerStart NOTIFY selectedDateTimeChanged)
    Q_PROPERTY(QDateTime minDateTime MEMBER m_minDateTime NOTIFY formatChanged)
    Q_PROPERTY(QDateTime maxDateTime MEMBER m_maxDateTime NOTIFY formatChanged)

public:
    enum class Trailing { None, Calendar, Clear };
    Q_ENUM(Trailing)

    using Clock = std::function<QDateTime()>;

    explicit ListingFilterDateTimePickerController(QObject *parent = nullptr);
    ListingFilterDateTimePickerController(Clock now, QObject *parent);

    [[nodiscard]] QDateTime value() const { return m_value; }
    [[nodiscard]] bool dateOnly() const { return m_dateOnly; }
    [[nodiscard]] bool timeOnly() const { return m_timeOnly; }
    [[nodiscard]] const QString &hint() const { return m_hint; }
    [[nodiscard]] bool isEnabled() const { return m_isEnabled; }
    [[nodiscard]] QDateTime selectedDateTime() const { return m_selected; }
    [[nodiscard]] QString displayText() const;
    // A disabled field without a value shows nothing at all.
    [[nodiscard]] bool isShown() const { return m_isEnabled || m_value.isValid(); }
    [[nodiscard]] Trailing trailing() const;
    [[nodiscard]] AppDateTimePickerController::Mode mode() const;
    // Where the wheel starts: the selection, else now.
    [[nodiscard]] QDateTime pickerStart() const;

    // The owner redraws the field with a new value: the selection follows it.
    void setValue(const QDateTime &value);
    void setDateOnly(bool dateOnly);
    void setTimeOnly(bool timeOnly);
    void setHint(const QString &hint);
    void setEnabled(bool enabled);

    // Opens the wheel panel: a dialog in landscape, a white bottom sheet otherwise.
    Q_INVOKABLE void openPicker(bool landscape);
    // The wheel came to rest: the selection takes it at whole minutes.
    Q_INVOKABLE void wheelSettled(const QDateTime &dateTime);
    // "done": hands over the selection, or the owner's value, or now at whole minutes.
    Q_INVOKABLE void done();
    // The clear button: hands over none; the field keeps its selection until the owner redraws it.
    Q_INVOKABLE void clear();

signals:
    void valueChanged();
    void formatChanged();
    void selectedDateTimeChanged();
    void changed(const QDateTime &dateTime);

private:
    void setSelected(const QDateTime &dateTime);

    Clock m_now;
    QDateTime m_value;
    QDateTime m_selected;
    bool m_dateOnly = false;
    bool m_timeOnly = false;
    bool m_isEnabled = true;
    QString m_hint;
    QDateTime m_minDateTime;
    QDateTime m_maxDateTime;
};
