#include "pos_v3/database/pos_store_folder_lock.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

namespace {

TEST(POSStoreFolderLock, SecondInstanceOnTheFolderIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir dir;
    std::optional<POSStoreFolderLock> first(std::in_place, dir.path());
    ASSERT_TRUE(first->isHeld());
    EXPECT_FALSE(POSStoreFolderLock(dir.path()).isHeld());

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

} // namespace
