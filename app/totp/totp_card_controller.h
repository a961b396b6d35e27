#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// One generator card: the feature's current code and how much of its interval has gone, refreshed
// every 100 ms while the card lives.
class TOTPCardController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the code generator screen's list")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString currentCode READ currentCode NOTIFY refreshed)
    Q_PROPERTY(qreal progress READ progress NOTIFY refreshed)
    // What the ring shows: 1 as an interval starts, towards 0 as it ends.
    Q_PROPERTY(qreal remaining READ remaining NOTIFY refreshed)

public:
    // Milliseconds since 1970-01-01 UTC.
    using Clock = std::function<qint64()>;

    static constexpr int kRefreshMs = 100;

    TOTPCardController(QString title, std::optional<int> interval, std::optional<QString> key, Clock now, QObject *parent = nullptr);

    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] const QString &currentCode() const { return m_currentCode; }
    [[nodiscard]] qreal progress() const { return m_progress; }
    [[nodiscard]] qreal remaining() const { return 1 - m_progress; }
    [[nodiscard]] bool isRefreshing() const { return m_timer.isActive(); }

    // Recomputes the code and the progress at the clock's time.
    void refresh();
    void onClose();

signals:
    void refreshed();

private:
    QString m_title;
    int m_interval;
    std::optional<QString> m_key;
    Clock m_now;
    QString m_currentCode;
    qreal m_progress = 0;
    QTimer m_timer;
};
