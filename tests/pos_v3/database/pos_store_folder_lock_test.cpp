#include "app_localizations.h"
#include "pos_v3/database/pos_store_folder_lock.h"
#include "support/log_capture.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <optional>

#include <sys/resource.h>

namespace {

TEST(POSStoreFolderLock, SecondInstanceOnTheFolderIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir dir;
    std::optional<POSStoreFolderLock> first(std::in_place, dir.path());
    ASSERT_TRUE(first->isHeld());
    EXPECT_FALSE(POSStoreFolderLock(dir.path()).isHeld());
    EXPECT_EQ(POSStoreFolderLock(dir.path()).state(), POSStoreFolderLock::State::InUse);

    QTemporaryDir otherDevice;
    EXPECT_TRUE(POSStoreFolderLock(otherDevice.path()).isHeld());

    first.reset();
    EXPECT_TRUE(POSStoreFolderLock(dir.path()).isHeld());
}

// A till whose app was killed must start again: the lock of a process that is gone is taken over.
TEST(POSStoreFolderLock, LockOfAProcessThatIsGoneIsTakenOver)
{
    QProcess gone;
    gone.start(QStringLiteral("true"));
    ASSERT_TRUE(gone.waitForStarted(TestTime::limit(30000)));
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished(TestTime::limit(30000)));

    QTemporaryDir dir;
    QFile lockFile(dir.filePath(QStringLiteral("POS.lock")));
    ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
    lockFile.write(QByteArray::number(pid) + "\nVendora\n\n");
    lockFile.close();

    EXPECT_TRUE(POSStoreFolderLock(dir.path()).isHeld());
}

// A till stopped between making its lock file and writing it must start again too.
TEST(POSStoreFolderLock, LockThatNamesNoProcessIsTakenOver)
{
    for (const QByteArray &left : {QByteArray(), QByteArray("\x01garbled")}) {
        QTemporaryDir dir;
        QFile lockFile(dir.filePath(QStringLiteral("POS.lock")));
        ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
        lockFile.write(left);
        lockFile.close();

        const POSStoreFolderLock lock(dir.path());
        EXPECT_EQ(lock.state(), POSStoreFolderLock::State::Held) << lock.failure().toStdString();
        EXPECT_FALSE(POSStoreFolderLock(dir.path()).isHeld());
    }
}

// While it lives, no file of this process grows by a byte, as on a disk with no block left: the
// lock file is made, writing it fails and it is removed, on the very path a full disk takes.
class FullDisk
{
public:
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &m_limit);
        rlimit none = m_limit;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_signal);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    rlimit m_limit{};
    void (*m_signal)(int) = nullptr;
};

// A folder that cannot be written is said as such, with the system's reason in the log, whatever
// lock is there; once it can be written again, the app gets its stores.
TEST(POSStoreFolderLock, FolderThatCannotBeWrittenIsNotTakenForARunningInstance)
{
    struct Case
    {
        const char *what;
        // Makes the failure in the stores' folder and answers the reason the system gives; undoes it.
        std::function<std::optional<QString>(const QString &folder)> make;
        std::function<void(const QString &folder)> undo;
        // Whether the lock is tried while the disk is full.
        bool onAFullDisk = false;
    };
    AppLocalizations::instance().loadTranslations();
    std::optional<POSStoreFolderLock> runningInstance;
    const auto noUndo = [](const QString &) {};
    const QList<Case> cases{
        {"a full disk", [](const QString &) { return qt_error_string(EFBIG); }, noUndo, true},
        {"a running instance's lock on a full disk",
         [&runningInstance](const QString &folder) {
             runningInstance.emplace(folder);
             return runningInstance->isHeld() ? std::optional(qt_error_string(EFBIG)) : std::nullopt;
         },
         [&runningInstance](const QString &) { runningInstance.reset(); }, true},
        {"a folder without the right to write",
         [](const QString &folder) -> std::optional<QString> {
             QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
             // The superuser writes anyway: the case cannot be played.
             if (QFileInfo(folder).isWritable())
                 return std::nullopt;
             return qt_error_string(EACCES);
         },
         [](const QString &folder) { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }},
        {"a file in the folder's place",
         [](const QString &folder) -> std::optional<QString> {
             QDir(folder).removeRecursively();
             QFile file(folder);
             return file.open(QIODevice::WriteOnly) ? std::optional(qt_error_string(ENOTDIR)) : std::nullopt;
         },
         [](const QString &folder) { QFile::remove(folder); }},
        {"a folder in the lock's place",
         [](const QString &folder) {
             return QDir(folder).mkdir(QStringLiteral("POS.lock")) ? std::optional<QString>(QStringLiteral("A folder is in the lock file's place"))
                                                                   : std::nullopt;
         },
         [](const QString &folder) { QDir(folder).rmdir(QStringLiteral("POS.lock")); }},
    };
    for (const Case &failure : cases) {
        SCOPED_TRACE(failure.what);
        QTemporaryDir device;
        const QString folder = device.filePath(QStringLiteral("Vendora"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const std::optional<QString> reason = failure.make(folder);
        if (!reason) {
            failure.undo(folder);
            continue;
        }
        LogCapture log;
        std::optional<POSStoreFolderLock> lock;
        if (failure.onAFullDisk) {
            const FullDisk full;
            lock.emplace(folder);
        } else {
            lock.emplace(folder);
        }
        EXPECT_EQ(lock->state(), POSStoreFolderLock::State::NotWritable);
        EXPECT_EQ(lock->failure(), *reason);
        EXPECT_TRUE(log.contains(*reason)) << log.lines().join('\n').toStdString();
        // The cashier reads the folder's name; where it is on the machine is for the log.
        EXPECT_TRUE(log.contains(folder)) << log.lines().join('\n').toStdString();
        EXPECT_EQ(lock->refusal(), AppLocalizations::text(QStringLiteral("pos_store_folder_not_writable"),
                                                          QChar(0x2066) + QStringLiteral("Vendora") + QChar(0x2069)));
        EXPECT_FALSE(lock->refusal().contains(device.path()));
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("POS.lock.*")}, QDir::Files | QDir::Hidden), QStringList());
        lock.reset();

        failure.undo(folder);
        EXPECT_TRUE(POSStoreFolderLock(folder).isHeld());
    }
}

} // namespace
