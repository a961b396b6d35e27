import QtQuick
import QtQuick.Controls
import Vendora

// The main window; the entry sizes, centres and shows it once it exists.
ApplicationWindow {
    id: root
    title: "Vendora"
    width: 1024
    height: 768

    LayoutMirroring.enabled: AppLocalizations.isSelectedLanguageRTL
    LayoutMirroring.childrenInherit: true

    Label {
        anchors.centerIn: parent
        text: qsTr("app_name")
    }
}
