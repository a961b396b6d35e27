#pragma once

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The date field of POSDateSelectorWidget: what it shows, and the picker's range and pending date,
// which reaches the value only through "done".
class POSDateSelectorController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDateTime value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QString displayText READ displayText NOTIFY valueChanged)
    Q_PROPERTY(QDateTime minimum READ minimum NOTIFY rangeChanged)
    Q_PROPERTY(QDateTime maximum READ maximum NOTIFY rangeChanged)

public:
    using Clock = std::function<QDateTime()>;

    explicit POSDateSelectorController(QObject *parent = nullptr);
    POSDateSelectorController(Clock now, QObject *parent);

    [[nodiscard]] const QDateTime &value() const { return m_value; }
    void setValue(const QDateTime &value);
    [[nodiscard]] QString displayText() const;
    [[nodiscard]] const QDateTime &minimum() const { return m_minimum; }
    [[nodiscard]] const QDateTime &maximum() const { return m_maximum; }
    [[nodiscard]] const std::optional<QDateTime> &pending() const { return m_pending; }

    // The picker opens: nothing pending, from 1 January of last year up to now.
    Q_INVOKABLE void open();
    // Opens the picker panel: a dialog in landscape, a bottom sheet otherwise.
    Q_INVOKABLE void openPicker(bool landscape);
    // The wheels moved: the day they show, at midnight, waits for "done".
    Q_INVOKABLE void wheelMoved(const QDateTime &picked);
    // "done": the pending date, if any, becomes the value.
    Q_INVOKABLE void done();

signals:
    void valueChanged();
    void rangeChanged();
    // The value was changed by the picker.
    void picked(const QDateTime &value);

private:
    Clock m_now;
    QDateTime m_value;
    QDateTime m_minimum;
    QDateTime m_maximum;
    std::optional<QDateTime> m_pending;
};
