#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// One row of the master-data download: its title, state, progress and error text.
class MasterDataStep : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The download's controller makes its steps")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(State state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(bool indeterminate READ indeterminate NOTIFY changed)

public:
    enum class State { NotStarted, InProgress, Completed, Failed };
    Q_ENUM(State)

    // Yields an error text, or none on success.
    using Action = std::function<QCoro::Task<std::optional<QString>>(MasterDataStep &)>;

    MasterDataStep(QString title, Action action, bool updatesProgress = false, QObject *parent = nullptr);

    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] const QString &errorText() const { return m_errorText; }
    [[nodiscard]] double progress() const { return m_progress; }
    [[nodiscard]] bool updatesProgress() const { return m_updatesProgress; }
    // The indicator spins until there is a progress of its own to show.
    [[nodiscard]] bool indeterminate() const { return !m_updatesProgress || m_progress == 0; }

    void setProgress(double progress);

    // Runs the action once; a raised error is logged and fails the step with the translated server error.
    // True when it completed.
    QCoro::Task<bool> run();

signals:
    void changed();

private:
    void finish(State state, QString errorText);

    QString m_title;
    Action m_action;
    bool m_updatesProgress = false;
    State m_state = State::NotStarted;
    QString m_errorText;
    double m_progress = 0.0;
};
