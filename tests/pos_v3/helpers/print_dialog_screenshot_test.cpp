#include "support/screenshots.h"
#include "support/test_time.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The system's print dialog, shown with widgets by a program of its own, in either language.
class PrintDialogScreenshot : public ::testing::TestWithParam<const char *>
{
};

// The probe's buttons, each "<text>, <left margin>, <right margin>" as it printed them.
QStringList probeButtons(const QStringList &arguments)
{
    QProcess probe;
    probe.start(QStringLiteral(VENDORA_PRINT_DIALOG_PROBE), arguments);
    EXPECT_TRUE(probe.waitForFinished(TestTime::limit(30000))) << probe.errorString().toStdString();
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    return QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// Each text is drawn whole inside its button, clear of both edges; answers the texts.
QStringList expectWholeTexts(const QStringList &buttons)
{
    QStringList texts;
    for (const QString &line : buttons) {
        const QStringList fields = line.split(u'\t');
        EXPECT_EQ(fields.size(), 3) << line.toStdString();
        if (fields.size() != 3)
            continue;
        texts << fields[0];
        EXPECT_GE(fields[1].toInt(), 3) << "left of " << line.toStdString();
        EXPECT_GE(fields[2].toInt(), 3) << "right of " << line.toStdString();
    }
    return texts;
}

} // namespace

TEST_P(PrintDialogScreenshot, ButtonsShowTheirTextsWhole)
{
    const QString language = QString::fromLatin1(GetParam());
    const QStringList texts = expectWholeTexts(probeButtons({language, Screenshots::outputDir() + QStringLiteral("/print_dialog_%1.png").arg(language)}));
    // Print and cancel among them.
    EXPECT_GE(texts.size(), 3) << texts.join(u' ').toStdString();
}

// Printing to a file that exists asks first: its yes and no show whole too.
TEST_P(PrintDialogScreenshot, TheOverwriteQuestionShowsItsButtonsWhole)
{
    const QString language = QString::fromLatin1(GetParam());
    const QStringList texts = expectWholeTexts(
        probeButtons({language, Screenshots::outputDir() + QStringLiteral("/print_overwrite_question_%1.png").arg(language), QStringLiteral("overwrite")}));
    EXPECT_EQ(texts.size(), 2) << texts.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, PrintDialogScreenshot, ::testing::Values("en", "ar"));
