#pragma once

#include "logger_with_tag.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>
#include <variant>

// The observable side of a state holder: views follow `stateName`, the type name of the current state.
class StateModelBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString stateName READ stateName NOTIFY stateChanged)

public:
    [[nodiscard]] QString stateName() const { return m_stateName; }

signals:
    void stateChanged();

protected:
    explicit StateModelBase(LoggerWithTag logger, QObject *parent = nullptr);
    // Logs the transition from the current state's name (or "None") and notifies.
    void transitionTo(const QString &newStateName);

    // The unqualified name of a type, as the transition log shows it.
    template<typename T>
    [[nodiscard]] static QString typeName()
    {
        const QString name = QString::fromLatin1(QMetaType::fromType<T>().name());
        const qsizetype scope = name.lastIndexOf(QLatin1String("::"));
        return scope < 0 ? name : name.mid(scope + 2);
    }

private:
    LoggerWithTag m_logger;
    QString m_stateName;
};

// Holds one state object, one of `States`; every change is logged as "State transition: old -> new".
template<typename... States>
class StateModel : public StateModelBase
{
public:
    using State = std::variant<States...>;

    StateModel(LoggerWithTag logger, State initial, QObject *parent = nullptr)
        : StateModelBase(std::move(logger), parent)
    {
        setState(std::move(initial));
    }

    [[nodiscard]] const State &state() const { return *m_state; }

    template<typename S>
    [[nodiscard]] bool is() const
    {
        return std::holds_alternative<S>(*m_state);
    }

    void setState(State state)
    {
        const QString name = std::visit([](const auto &s) { return typeName<std::decay_t<decltype(s)>>(); }, state);
        m_state = std::move(state);
        transitionTo(name);
    }

private:
    std::optional<State> m_state;
};
