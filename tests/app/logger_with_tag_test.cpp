/*
 * Captures the log while a tagged logger writes two records, then checks the date at the start of
 * the line and the tag, level and message at its end.
 */
#include "logger_with_tag.h"
#include "support/log_capture.h"

#include <QDate>

#include <gtest/gtest.h>

TEST(LoggerWithTag, WritesLevelPrefixMessageAndTag)
{
    LogCapture capture;
    const LoggerWithTag logger = makeLogger(QStringLiteral("POS Item Repository"));
    logger.info(QStringLiteral("loaded"));
    logger.error(QStringLiteral("broken"));

    const QStringList lines = capture.lines();
    // Stops the test on a wrong count, because the checks below index both lines.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("[POS Item Repository] Info: loaded"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].startsWith(QDate::currentDate().toString(Qt::ISODate))) << "the record keeps its time";
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("[POS Item Repository] Error: broken"))) << lines[1].toStdString();
}
