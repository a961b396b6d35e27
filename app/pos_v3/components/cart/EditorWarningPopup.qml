import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A batch or serial problem of the line editor, or its expiry notice: the warning picture, the
// message and "ok".
Popup {
    id: root
    property string message
    property int wantedWidth: 300
    function show(text) { root.message = text; root.open() }

    anchors.centerIn: Overlay.overlay
    modal: true
    // The keyboard moves onto "ok": Enter closes the warning, and Escape closes only the warning,
    // never the editor (and its new line) behind it.
    focus: true
    onOpened: okButton.forceActiveFocus(Qt.TabFocusReason)
    padding: 0
    background: null
    AppPopup {
        wantedWidth: root.wantedWidth
        title: root.message
        child: Component { Image { source: "qrc:/Vendora/assets/warning_image.svg"; sourceSize.width: 60 } }
        POSButtonWidget {
            id: okButton
            objectName: "warningOkButton"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("ok")
            onPressed: root.close()
        }
    }
}
