/*
 * Runs one download action and turns its outcome into the state, progress and error text that a
 * dialog row shows. run() marks the step as in progress, awaits the action, which may report
 * through setProgress() meanwhile, and ends in finish().
 */
#include "master_data_step.h"

#include "app_localizations.h"
#include "logger_with_tag.h"

#include <QPointer>

#include <exception>

MasterDataStep::MasterDataStep(QString title, Action action, bool updatesProgress, QObject *parent)
    : QObject(parent), m_title(std::move(title)), m_action(std::move(action)), m_updatesProgress(updatesProgress)
{
}

void MasterDataStep::setProgress(double progress)
{
    // A first report of 0 equals the initial value, so it emits nothing and the row stays
    // indeterminate.
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit changed();
}

QCoro::Task<bool> MasterDataStep::run()
{
    // The step may be deleted while the action is awaited: action and title are copied beforehand,
    // and the guard is checked before any member is used again.
    QPointer<MasterDataStep> guard(this);
    const Action action = m_action;
    const LoggerWithTag logger = makeLogger(QStringLiteral("MasterDataStep"));
    const QString title = m_title;
    m_state = State::InProgress;
    emit changed();
    std::optional<QString> error;
    try {
        QCoro::Task<std::optional<QString>> work = action(*this);
        error = co_await std::move(work);
    } catch (const std::exception &failure) {
        // The fault's own text is for the log; the row tells the cashier in the current language.
        logger.error(title + QStringLiteral(": ") + QString::fromUtf8(failure.what()));
        error = AppLocalizations::text(QStringLiteral("server_error"));
    }
    if (!guard)
        co_return false;
    // The optional decides, not its text: an empty error string still fails the step.
    finish(error ? State::Failed : State::Completed, error.value_or(QString()));
    co_return !error;
}

void MasterDataStep::finish(State state, QString errorText)
{
    m_state = state;
    m_errorText = std::move(errorText);
    emit changed();
}
