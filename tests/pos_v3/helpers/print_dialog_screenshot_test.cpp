#include "support/screenshots.h"
#include "support/test_time.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The system's print dialog, shown with widgets by a program of its own, in either language.
class PrintDialogScreenshot : public ::testing::TestWithParam<const char *>
{
};

} // namespace

// Each button's text is drawn whole inside its button, clear of both edges.
TEST_P(PrintDialogScreenshot, ButtonsShowTheirTextsWhole)
{
    const QString language = QString::fromLatin1(GetParam());
    QProcess probe;
    probe.start(QStringLiteral(VENDORA_PRINT_DIALOG_PROBE), {language, Screenshots::outputDir() + QStringLiteral("/print_dialog_%1.png").arg(language)});
    ASSERT_TRUE(probe.waitForFinished(TestTime::limit(30000))) << probe.errorString().toStdString();
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();

    QStringList texts;
    for (const QString &line : QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        ASSERT_EQ(fields.size(), 3) << line.toStdString();
        texts << fields[0];
        EXPECT_GE(fields[1].toInt(), 3) << "left of " << line.toStdString();
        EXPECT_GE(fields[2].toInt(), 3) << "right of " << line.toStdString();
    }
    // Print and cancel among them.
    EXPECT_GE(texts.size(), 3) << texts.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, PrintDialogScreenshot, ::testing::Values("en", "ar"));
