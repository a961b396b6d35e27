import QtQuick
import QtQuick.Controls
import Vendora

// Route "/logout": each time it becomes the current page it completes the sign-out; it always shows sign-in.
Page {
    id: root

    StackView.onActivated: AppState.signOut()

    Loader {
        anchors.fill: parent
        source: "qrc:/Vendora/identity/LoginScreen.qml"
    }
}
