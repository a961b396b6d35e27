import QtQuick
import QtQuick.Controls

// The main window; the entry sizes, centres and shows it once it exists.
ApplicationWindow {
    id: root
    title: "Vendora"
    width: 1024
    height: 768

    Label {
        anchors.centerIn: parent
        text: "Vendora"
    }
}
