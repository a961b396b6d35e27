#pragma once

#include "stream_file_client.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The observable state of one streamed file for the view that shows it.
class StreamFileController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with its client by the view that streams")
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString file READ file NOTIFY stateChanged)

public:
    enum class State { Initial, Loading, Success, Error };
    Q_ENUM(State)

    explicit StreamFileController(StreamFileClient client, QObject *parent = nullptr)
        : QObject(parent), m_client(std::move(client))
    {
    }

    [[nodiscard]] State state() const { return m_state; }
    // The written file while the state is Success.
    [[nodiscard]] QString file() const { return m_file; }

    // Ends in Success or Error; a failed call (no connection, time-out) ends in Error too. A 401 is
    // passed on after that so the caller can sign the user out.
    [[nodiscard]] QCoro::Task<> streamImage(QString directory, QString fileUrl);

signals:
    void stateChanged();

private:
    void setState(State state, QString file = {});

    StreamFileClient m_client;
    State m_state = State::Initial;
    QString m_file;
};
