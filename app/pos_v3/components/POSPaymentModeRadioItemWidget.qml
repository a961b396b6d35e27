import QtQuick
import QtQuick.Controls
import Vendora

// One payment mode as a radio row; choosing the mode that is already on does nothing.
RadioButton {
    id: root
    property bool isReceive
    property bool currentIsReceive
    signal chosen()

    checked: root.isReceive === root.currentIsReceive
    text: qsTr(root.isReceive ? "receive" : "pay")
    font.family: AppTheme.fontFamily
    font.pixelSize: AppTheme.fontBody
    onClicked: if (root.currentIsReceive !== root.isReceive) root.chosen()
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
}
