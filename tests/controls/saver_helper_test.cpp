/*
 * Saves files from a temporary directory into another that stands in for the documents folder,
 * then checks the resulting names, bytes and log lines. LogCapture is set up before the saver runs
 * so that its messages can be searched afterwards.
 */
#include "controls/saver_helper.h"
#include "support/await.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // ASSERT_TRUE leaves just this helper, not the calling test, and it requires a void return
    // type.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that can't be opened reads as empty, so compare the result with non-empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SaverHelper, SavesUnderTheFirstNamePartWithTheLastExtensionNeverOverwriting)
{
    QTemporaryDir source;
    QTemporaryDir documents;
    // The two dots matter: "report" is the part before the first one and "pdf" the part after the
    // last, so "final" drops out of the saved name.
    const QString path = source.filePath(QStringLiteral("report.final.pdf"));
    writeFile(path, "%PDF-1.7 receipt");
    LogCapture log;
    const SaverHelper saver(makeLogger(QStringLiteral("FileSaverHelper")), documents.path());

    const auto first = await(saver.saveFile(path));
    // The second save of the same file finds report.pdf taken and moves on to "report (1).pdf".
    const auto second = await(saver.saveFile(path));

    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, documents.filePath(QStringLiteral("report.pdf")));
    EXPECT_EQ(*second, documents.filePath(QStringLiteral("report (1).pdf")));
    EXPECT_EQ(readFile(*first), QByteArray("%PDF-1.7 receipt"));
    EXPECT_TRUE(log.contains(QStringLiteral("File saved to: ") + *first));
}

TEST(SaverHelper, MissingFileAnswersNothingAndLogs)
{
    QTemporaryDir documents;
    LogCapture log;
    const SaverHelper saver(makeLogger(QStringLiteral("FileSaverHelper")), documents.path());

    // Failure comes back as an empty answer, not as an exception.
    EXPECT_FALSE(await(saver.saveFile(documents.filePath(QStringLiteral("gone.pdf")))));
    EXPECT_TRUE(log.contains(QStringLiteral("Error while saving the file: ")));
}
