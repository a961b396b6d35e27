/*
 * Keeps two date-times apart: m_value, set by the owner, and m_selected, which follows the wheel.
 * setValue() brings both together, wheelSettled() moves only the selection, and done() and clear()
 * report through changed() without touching m_value. The owner is expected to answer that signal
 * with setValue(). Display text, trailing control and wheel start all derive from the selection,
 * so setters that affect them also emit its signal.
 */
#include "generic_listing/listing_filter_date_time_picker_controller.h"

#include "configuration/detached_task.h"
#include "controls/app_dialog_service.h"
#include "date_time_helper.h"

#include <QPointer>

ListingFilterDateTimePickerController::ListingFilterDateTimePickerController(QObject *parent)
    : ListingFilterDateTimePickerController(QDateTime::currentDateTime, parent)
{
}

ListingFilterDateTimePickerController::ListingFilterDateTimePickerController(Clock now, QObject *parent)
    : QObject(parent), m_now(std::move(now))
{
}

// The hint stands in while nothing is selected. With both dateOnly and timeOnly set, the date
// format wins, matching mode().
QString ListingFilterDateTimePickerController::displayText() const
{
    if (!m_selected.isValid())
        return m_hint;
    if (m_dateOnly)
        return DateTimeHelper::formatDate(m_selected, QStringLiteral("EEE, dd MMM yyyy"));
    if (m_timeOnly)
        return DateTimeHelper::formatDate(m_selected, QStringLiteral("hh:mm a"));
    return DateTimeHelper::formatDate(m_selected, QStringLiteral("EEE, dd MMM yyyy @ hh:mm a"));
}

ListingFilterDateTimePickerController::Trailing ListingFilterDateTimePickerController::trailing() const
{
    if (!m_isEnabled)
        return Trailing::None;
    return m_selected.isValid() ? Trailing::Clear : Trailing::Calendar;
}

AppDateTimePickerController::Mode ListingFilterDateTimePickerController::mode() const
{
    if (m_dateOnly)
        return AppDateTimePickerController::Mode::Date;
    return m_timeOnly ? AppDateTimePickerController::Mode::Time : AppDateTimePickerController::Mode::DateAndTime;
}

QDateTime ListingFilterDateTimePickerController::pickerStart() const
{
    return m_selected.isValid() ? m_selected : m_now();
}

// Receivers of valueChanged still read the old selection, as it follows only afterwards.
void ListingFilterDateTimePickerController::setValue(const QDateTime &value)
{
    m_value = value;
    emit valueChanged();
    setSelected(value);
}

void ListingFilterDateTimePickerController::setDateOnly(bool dateOnly)
{
    m_dateOnly = dateOnly;
    emit formatChanged();
    // The selection is unchanged, but displayText depends on the format and is announced by this
    // signal.
    emit selectedDateTimeChanged();
}

void ListingFilterDateTimePickerController::setTimeOnly(bool timeOnly)
{
    m_timeOnly = timeOnly;
    emit formatChanged();
    emit selectedDateTimeChanged();
}

void ListingFilterDateTimePickerController::setHint(const QString &hint)
{
    m_hint = hint;
    emit formatChanged();
    emit selectedDateTimeChanged();
}

// Three signals, because three properties depend on the flag: isEnabled is announced by
// formatChanged, isShown by valueChanged and trailing by selectedDateTimeChanged.
void ListingFilterDateTimePickerController::setEnabled(bool enabled)
{
    m_isEnabled = enabled;
    emit formatChanged();
    emit valueChanged();
    emit selectedDateTimeChanged();
}

void ListingFilterDateTimePickerController::openPicker(bool landscape)
{
    AppDialogService *dialogs = AppDialogService::current();
    if (!dialogs)
        return;
    const QUrl source(QStringLiteral("qrc:/Vendora/generic_listing/ListingDateTimePanel.qml"));
    const QVariantMap properties{{QStringLiteral("controller"), QVariant::fromValue(this)}};
    // The lambda takes parameters instead of captures: parameters are copied into the coroutine
    // and last while the popup is open, whereas captures would end with the lambda object when
    // openPicker() returns.
    auto open = [](QPointer<AppDialogService> dialogs, QUrl source, QVariantMap properties, bool landscape) -> QCoro::Task<> {
        if (landscape)
            co_await dialogs->showLandscapePopup(source, properties);
        else
            co_await dialogs->showBottomSheet(source, properties, std::nullopt);
    };
    startDetached(open(dialogs, source, properties, landscape), makeLogger(QStringLiteral("ListingFilterDateTimePicker")));
}

void ListingFilterDateTimePickerController::wheelSettled(const QDateTime &dateTime)
{
    setSelected(DateTimeHelper::dateTimeToZeroSeconds(dateTime));
}

void ListingFilterDateTimePickerController::done()
{
    // Reached when the wheel was never moved and nothing was selected. Without an owner's value, a
    // clock at 10:15:42 hands over 10:15:00; an owner's value is taken as it is, seconds included.
    if (!m_selected.isValid())
        setSelected(m_value.isValid() ? m_value : DateTimeHelper::dateTimeToZeroSeconds(m_now()));
    emit changed(m_selected);
}

void ListingFilterDateTimePickerController::clear()
{
    emit changed(QDateTime());
}

void ListingFilterDateTimePickerController::setSelected(const QDateTime &dateTime)
{
    m_selected = dateTime;
    emit selectedDateTimeChanged();
}
