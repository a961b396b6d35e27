#include "pos_v3/helpers/headless_browser.h"
#include "pos_v3/helpers/receipt_quit_driver.h"
#include "support/await.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr char kQuitStage[] = "VENDORA_QUIT_STAGE";
constexpr char kQuitTwice[] = "VENDORA_QUIT_TWICE";

} // namespace

// The test program of the test below, in a process of its own: it ends its test while a receipt
// is at the stage asked, and the program then quits as every test program does (once more in the
// same turn when asked).
TEST(ReceiptQuitProcess, DISABLED_EndsWhileAReceiptIsOnItsWay)
{
    ReceiptQuitDriver driver(qEnvironmentVariable(kQuitStage));
    ASSERT_TRUE(await(ReceiptQuitDriver::printReceipt(QStringLiteral("first receipt"), QStringLiteral("<p>First receipt</p>"))));
    bool reached = false;
    driver.start([&reached] { reached = true; });
    ASSERT_TRUE(QTest::qWaitFor([&reached] { return reached; }, TestTime::limit(30000)));
    if (qEnvironmentVariableIsSet(kQuitTwice))
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
}

// A quit while a receipt is laid out or printed, with another waiting its turn, whether a test
// program ends or the app's window is closed: both receipts fail at once, the page ends its work
// before it goes, and the process ends with 0, not by a signal.
TEST(HeadlessBrowserQuit, QuittingWhileAReceiptIsOnItsWayEndsTheProcessCleanly)
{
    const struct
    {
        const char *quitter;
        const char *stage;
        bool twice;
        const char *cut;
    } cases[] = {
        {"test program", "layout", false, "laid out"},
        {"test program", "layout", true, "laid out"},
        {"test program", "print", false, "printed"},
        {"test program", "print", true, "printed"},
        {"app", "layout", false, "laid out"},
        {"app", "print", false, "printed"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(std::string(test.quitter) + " quits while the receipt is " + test.cut + (test.twice ? ", twice" : ""));
        const QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kQuitStage), QString::fromLatin1(test.stage));
        if (test.twice)
            environment.insert(QString::fromLatin1(kQuitTwice), QStringLiteral("1"));
        QProcess child;
        if (QByteArrayView(test.quitter) == "app") {
            // The app as it starts on a till with no session bus and no settings file: it asks no
            // keyring and calls no service.
            environment.insert(QStringLiteral("HOME"), home.path());
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
            environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
            environment.insert(QStringLiteral("VENDORA_DEPLOYMENT_SETTINGS"), home.filePath(QStringLiteral("none.ini")));
            child.setProcessEnvironment(environment);
            child.start(QStringLiteral(VENDORA_APP_QUIT_PROBE), {QString::fromLatin1(test.stage)});
        } else {
            child.setProcessEnvironment(environment);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=ReceiptQuitProcess.*")});
        }
        ASSERT_TRUE(child.waitForFinished(TestTime::limit(60000))) << child.errorString().toStdString();
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        const std::string context = output.toStdString() + QString::fromUtf8(child.readAllStandardError().right(4000)).toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << context;
        EXPECT_EQ(child.exitCode(), 0) << context;
        EXPECT_TRUE(output.contains(QStringLiteral("long receipt: failed: The receipt renderer closed with the app while the receipt was %1")
                                        .arg(QString::fromLatin1(test.cut))))
            << context;
        EXPECT_TRUE(output.contains(QStringLiteral("waiting receipt: failed: The receipt renderer closed with the app before the receipt was laid out")))
            << context;
    }
}
