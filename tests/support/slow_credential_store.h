#pragma once

#include "in_memory_credential_store.h"

#include <QCoroSignal>
#include <QObject>

// A credential store as slow as a keyring that takes long to answer: while it holds, a read waits
// until `answer`, and then answers what the store held when it was asked. Writes and removals, and
// reads asked while it does not hold, answer at once.
class SlowCredentialStore : public QObject, public CredentialStore
{
    Q_OBJECT

public:
    explicit SlowCredentialStore(bool holding = true) : m_holding(holding) {}

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        std::optional<QString> value = co_await m_entries.read(key);
        if (m_holding) {
            ++m_waiting;
            co_await qCoro(this, &SlowCredentialStore::answered);
            --m_waiting;
        }
        co_return value;
    }
    QCoro::Task<bool> write(QString key, QString value) override { return m_entries.write(std::move(key), std::move(value)); }
    QCoro::Task<bool> remove(QString key) override { return m_entries.remove(std::move(key)); }

    // Later reads answer at once; those asked before keep waiting for `answer`.
    void stopHolding() { m_holding = false; }
    // Answers every read that waits, and later ones at once.
    void answer()
    {
        m_holding = false;
        emit answered();
    }
    [[nodiscard]] int waiting() const { return m_waiting; }

signals:
    void answered();

private:
    InMemoryCredentialStore m_entries;
    bool m_holding;
    int m_waiting = 0;
};
