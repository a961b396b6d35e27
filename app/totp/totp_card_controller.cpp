/*
 * Keeps one card's code and progress up to date. The constructor computes both before starting the
 * timer, so the card has values ahead of the first tick, and each tick repeats refresh() until
 * onClose() stops it.
 */
#include "totp/totp_card_controller.h"

#include "totp/totp_helper.h"

TOTPCardController::TOTPCardController(QString title, std::optional<int> interval, std::optional<QString> key, Clock now, QObject *parent)
    : QObject(parent), m_title(std::move(title)), m_interval(interval.value_or(0)), m_key(std::move(key)), m_now(std::move(now))
{
    // Without a key, or with no usable interval, nothing is computed and no timer runs.
    if (!m_key || m_interval <= 0)
        return;
    refresh();
    m_timer.setInterval(kRefreshMs);
    connect(&m_timer, &QTimer::timeout, this, &TOTPCardController::refresh);
    m_timer.start();
}

void TOTPCardController::refresh()
{
    const auto parts = TOTPSecret::current();
    if (!parts || !m_key)
        return;
    // One reading serves both values, so the code and the progress belong to the same instant.
    const qint64 now = m_now();
    m_currentCode = TOTPHelper::codeAt(*parts, *m_key, m_interval, now).value_or(QString());
    // Share of the interval gone: with 30 s and a clock at 45000 ms, 15000 / 30000 gives 0.5.
    m_progress = static_cast<qreal>(TOTPHelper::elapsedTimeAt(m_interval, now).count()) / (static_cast<qreal>(m_interval) * 1000);
    emit refreshed();
}

void TOTPCardController::onClose()
{
    m_timer.stop();
}
