/*
 * Takes over Qt's message handler, records the messages that look like QML warnings, and passes
 * messages on to the capture sink or, without one, to the previous handler. The gtest listener
 * empties the record when a test starts and fails the test if it holds anything at the end. One
 * mutex guards the record and the sink.
 */
#include "qml_warnings.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <mutex>

namespace {

std::mutex warningsMutex;
QStringList warnings;
QmlWarnings::Sink capture = nullptr;
QtMessageHandler consoleHandler = nullptr;

// The engine names the file and line of the view that caused the warning.
bool isQmlWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A console.log in a view also names a qrc: file, yet must not fail the test.
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    static const QRegularExpression located(QStringLiteral("^(qrc:|file:)\\S+:\\d+(:\\d+)?: "));
    const QLatin1String file(context.file ? context.file : "");
    return file.startsWith(QLatin1String("qrc:")) || file.startsWith(QLatin1String("file:")) || located.match(message).hasMatch()
        || message.contains(QLatin1String("Binding loop detected"));
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QmlWarnings::Sink sink = nullptr;
    {
        const std::lock_guard lock(warningsMutex);
        if (isQmlWarning(type, context, message))
            warnings << message;
        // Copied under the lock but called after it, so a sink may itself call setCapture or
        // sinceTestStart, which take the same mutex.
        sink = capture;
    }
    if (sink)
        sink(type, message);
    else if (consoleHandler)
        consoleHandler(type, context, message);
}

class FailOnQmlWarnings : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override
    {
        const std::lock_guard lock(warningsMutex);
        warnings.clear();
    }

    void OnTestEnd(const ::testing::TestInfo &) override
    {
        const QStringList logged = QmlWarnings::sinceTestStart();
        EXPECT_TRUE(logged.isEmpty()) << "QML warnings:\n" << logged.join(QLatin1Char('\n')).toStdString();
    }
};

} // namespace

namespace QmlWarnings {

void install()
{
    // A second call would get handle back as the previous handler, and it would then call itself
    // without end.
    consoleHandler = qInstallMessageHandler(handle);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FailOnQmlWarnings);
}

QStringList sinceTestStart()
{
    const std::lock_guard lock(warningsMutex);
    return warnings;
}

void setCapture(Sink sink)
{
    const std::lock_guard lock(warningsMutex);
    capture = sink;
}

} // namespace QmlWarnings
