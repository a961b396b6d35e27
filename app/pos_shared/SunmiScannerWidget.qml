import QtQuick
import QtQuick.Controls
import Vendora

// The hold-to-scan pad: the scanner reads while the pad is held; every code read goes to `scanned`.
Item {
    id: root
    signal scanned(string code)

    implicitHeight: width / 2

    SunmiScannerController {
        id: controller
        onScanned: code => root.scanned(code)
    }

    Image {
        anchors.fill: parent
        source: "qrc:/Vendora/assets/module-background.png"
        fillMode: Image.PreserveAspectCrop
    }

    Label {
        anchors.centerIn: parent
        text: qsTr("hold_to_scan")
        font.capitalization: Font.AllUppercase
        font.bold: true
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontLarge
        color: AppTheme.textOnPrimary
    }

    MouseArea {
        objectName: "scanPad"
        anchors.fill: parent
        onPressed: controller.startScanning()
        onReleased: controller.stopScanning()
        onCanceled: controller.stopScanning()
    }
}
