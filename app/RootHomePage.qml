import QtQuick
import QtQuick.Controls
import Vendora

// Route "/": sign-in at once, and home as soon as the stored user's token has been read.
Page {
    id: root

    Loader {
        anchors.fill: parent
        source: AppState.homeScreenSource
    }
}
