/*
 * Writes log records into a temporary folder under a clock the test controls, then reads the files
 * back by date. Records arrive either through a tagged logger while a DiagnosticLogFile exists, or
 * by direct calls to write(). The first test also hands the folder to the info screen, to show
 * that its log list finds the same files. The second fills the folder past its bound to see which
 * days are dropped.
 */
#include "diagnostic_log_file.h"

#include "logger_with_tag.h"
#include "menu/info_screen_controller.h"
#include "support/await.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The log files of a temporary folder on days the test sets.
class DiagnosticLogFileTest : public ::testing::Test
{
protected:
    // Reads the day member at each call, so a test moves to the next file by changing day while
    // the log file stays open.
    [[nodiscard]] DiagnosticLogFile::Clock clock()
    {
        return [this] { return QDateTime(day, QTime(9, 30)); };
    }

    // A missing file reads as an empty string, which lets a test check for a removed day and for
    // absent text in the same way.
    [[nodiscard]] QString contentOf(QDate of) const
    {
        QFile file(QDir(dir.path()).filePath(DiagnosticLogFile::fileNameOf(of)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    [[nodiscard]] qint64 folderSize() const
    {
        qint64 total = 0;
        for (const QFileInfo &file : QDir(dir.path()).entryInfoList(QDir::Files))
            total += file.size();
        return total;
    }

    QTemporaryDir dir;
    QDate day{2026, 3, 1};
};

} // namespace

TEST_F(DiagnosticLogFileTest, EachDayHasItsFileWhichTheLogListShowsAndOpens)
{
    // Made before the log file and used after it is gone: the logger reaches whichever log file
    // exists at the time of the call.
    const LoggerWithTag logger = makeLogger(QStringLiteral("Till"));
    {
        // Its scope is the period of recording; the message logged after the block must not reach
        // the second day's file.
        const DiagnosticLogFile logFile(dir.path(), DiagnosticLogFile::defaultMaxTotalBytes, clock());
        logger.info(QStringLiteral("Shift opened"));
        day = day.addDays(1);
        logger.error(QStringLiteral("Sale refused"));
    }
    logger.info(QStringLiteral("After the log file went"));
    EXPECT_TRUE(contentOf(QDate(2026, 3, 1)).contains(QStringLiteral("[Till] Info: Shift opened")));
    EXPECT_FALSE(contentOf(QDate(2026, 3, 1)).contains(QStringLiteral("Sale refused")));
    EXPECT_TRUE(contentOf(QDate(2026, 3, 2)).contains(QStringLiteral("[Till] Error: Sale refused")));
    EXPECT_FALSE(contentOf(QDate(2026, 3, 2)).contains(QStringLiteral("After the log file went")));

    QVariantList entries;
    QStringList opened;
    InfoScreenController::Services services{dir.path(),
                                            [&](QUrl, QVariantMap properties) -> QCoro::Task<QVariant> {
                                                entries = properties.value(QStringLiteral("entries")).toList();
                                                // Answers as if the user had picked the first entry
                                                // of the list, which leads the controller on to open
                                                // that path.
                                                co_return entries.value(0).toMap().value(QStringLiteral("path"));
                                            },
                                            [&](const QString &path) { opened << path; }};
    InfoScreenController info(services, QStringLiteral("TEST"), false, QStringLiteral("1.0.0"));
    await(info.openLogger());
    QStringList names;
    for (const QVariant &entry : entries)
        names << entry.toMap().value(QStringLiteral("name")).toString();
    // Sorted so that the check does not depend on the order in which the list shows the files.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("vendora-2026-03-01.log"), QStringLiteral("vendora-2026-03-02.log")}));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(QFile::exists(opened.front()));
}

TEST_F(DiagnosticLogFileTest, TheOldestDaysGoOnceTheFolderPassesItsBound)
{
    // Six days of 15 records with 90 characters each make at least 8100 bytes, about twice this
    // bound, so early days have to go.
    constexpr qint64 bound = 4000;
    const QString record = QStringLiteral("x").repeated(90);
    {
        DiagnosticLogFile logFile(dir.path(), bound, clock());
        for (int days = 0; days < 6; ++days, day = day.addDays(1)) {
            for (int i = 0; i < 15; ++i)
                logFile.write(record);
        }
        // The loop header leaves day one past the last written, 7 March, so this returns to 6
        // March.
        day = day.addDays(-1);
        // One day alone past the bound keeps what it has and says that it stopped.
        for (int i = 0; i < 100; ++i)
            logFile.write(record);
    }
    // The margin of 200 bytes is a little over two records, far less than the 9000 characters just
    // offered.
    EXPECT_LE(folderSize(), bound + 200);
    EXPECT_TRUE(contentOf(QDate(2026, 3, 1)).isEmpty());
    EXPECT_TRUE(contentOf(day).contains(QStringLiteral("left out")));
    EXPECT_TRUE(contentOf(day).contains(record));
}
