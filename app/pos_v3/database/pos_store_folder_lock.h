#pragma once

#include <QLockFile>
#include <QString>

// Keeps a second running instance of the app away from the stores of this one: while this object
// lives, the stores' folder holds a lock file naming this process. A lock left by a process that
// is no longer running is taken over.
class POSStoreFolderLock
{
public:
    // The folder defaults to the application-support folder, where the stores live.
    explicit POSStoreFolderLock(const QString &folder = {});

    // False when another running instance holds the folder.
    [[nodiscard]] bool isHeld() const { return m_held; }

private:
    QLockFile m_lock;
    bool m_held = false;
};
