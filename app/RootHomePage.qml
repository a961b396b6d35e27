import QtQuick
import QtQuick.Controls
import Vendora

// Route "/": the loading indicator until the stored user is read, then home or sign-in.
Page {
    id: root

    CustomLoadingIndicator {
        objectName: "rootLoadingIndicator"
        anchors.centerIn: parent
        visible: AppState.isLoading
    }
    Loader {
        anchors.fill: parent
        active: !AppState.isLoading
        source: AppState.homeScreenSource
    }
}
