import QtQuick
import QtQuick.Controls
import Vendora

ApplicationWindow {
    id: root
    title: "Vendora"
    width: 1024
    height: 768
    visible: true
    font.family: AppTheme.fontFamily
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true

    Label {
        anchors.centerIn: parent
        text: qsTr("app_name")
    }

    AppSurfaceHost {}
}
