// The reference of the cold-start benchmark: a bare Qt Quick form in the app's style (a title, two
// fields and a button), which writes the app's start-up line once its first frame is drawn.

#include "startup_mark.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"qml(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
ApplicationWindow {
    visible: true
    width: 1024
    height: 768
    ColumnLayout {
        anchors.centerIn: parent
        width: 360
        Label { text: "Sign in"; font.pixelSize: 24 }
        TextField { Layout.fillWidth: true; placeholderText: "User" }
        TextField { Layout.fillWidth: true; placeholderText: "Password"; echoMode: TextInput.Password }
        Button { Layout.fillWidth: true; text: "Sign in"; highlighted: true }
    }
}
)qml");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        std::puts(StartupMark::line);
        std::fflush(stdout);
    }, Qt::SingleShotConnection);
    return QGuiApplication::exec();
}
