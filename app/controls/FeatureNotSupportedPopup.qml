import QtQuick
import QtQuick.Layouts
import Vendora

// Tells that a feature needs the mobile app and offers its store page.
AppPopup {
    id: root
    title: qsTr("feature_not_supported")

    AppIconTextButton {
        Layout.alignment: Qt.AlignHCenter
        iconSource: "qrc:/Vendora/assets/play_store_icon.svg"
        label: qsTr("play_store_link")
        onClicked: AppUpdater.openPlayStore()
    }
}
