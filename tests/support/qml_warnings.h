#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Every message the app logs passes through here during a test. Warnings that the QML engine
// reports (a TypeError, a ReferenceError, a binding loop, a missing property) fail the test
// that was running; LogCapture reads the same stream.
namespace QmlWarnings {

// Installs the message handler and the test listener; test_main calls it once.
void install();

// The QML warnings logged since the running test started.
[[nodiscard]] QStringList sinceTestStart();

// While a capture is set, messages go to it instead of the console.
using Sink = void (*)(QtMsgType type, const QString &message);
void setCapture(Sink sink);

} // namespace QmlWarnings
