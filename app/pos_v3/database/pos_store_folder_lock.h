#pragma once

#include <QLockFile>
#include <QString>

// Keeps a second running instance of the app away from the stores of this one: while this object
// lives, the stores' folder holds a lock file naming this process. A lock left by a process that
// is no longer running is taken over. A lock that is not held is logged with why.
class POSStoreFolderLock
{
public:
    enum class State {
        Held,
        // Another running instance holds the folder.
        InUse,
        // The lock cannot be written: a full disk, a read-only folder, no rights to it.
        NotWritable,
    };

    // The folder defaults to the application-support folder, where the stores live.
    explicit POSStoreFolderLock(const QString &folder = {});

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool isHeld() const { return m_state == State::Held; }
    [[nodiscard]] const QString &folder() const { return m_folder; }
    // Why the lock could not be written, as the system says it; empty unless NotWritable.
    [[nodiscard]] const QString &failure() const { return m_failure; }
    // What the user is told when the lock is not held, in the current language.
    [[nodiscard]] QString refusal() const;

private:
    void take();

    QString m_folder;
    QLockFile m_lock;
    State m_state = State::NotWritable;
    QString m_failure;
};
