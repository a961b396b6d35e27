#pragma once

#include <QProcessEnvironment>
#include <QTemporaryDir>

// The environment of a test program run again in a process of its own: what the child leaves in the
// temporary folder, the homes of a child killed on purpose included, goes with `leftovers`.
inline QProcessEnvironment childEnvironment(const QTemporaryDir &leftovers)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), leftovers.path());
    return environment;
}
