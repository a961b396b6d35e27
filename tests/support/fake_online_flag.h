#pragma once

#include <QObject>

// The online flag as the app's connectivity state shows it, set by the test.
class FakeOnlineFlag : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isOnline READ isOnline NOTIFY isOnlineChanged)

public:
    [[nodiscard]] bool isOnline() const { return m_online; }
    void set(bool online)
    {
        m_online = online;
        emit isOnlineChanged();
    }

signals:
    void isOnlineChanged();

private:
    bool m_online = true;
};
