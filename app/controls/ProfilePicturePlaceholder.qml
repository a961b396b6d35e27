import QtQuick
import Vendora

// The user's round picture; the avatar drawing when there is no usable address or it fails.
Item {
    id: root
    property string imageUrl
    property int size: 48
    readonly property url address: WebAddress.wellFormed(root.imageUrl)

    implicitWidth: root.size + 5
    implicitHeight: root.size

    Rectangle {
        x: 5
        width: root.size
        height: root.size
        radius: root.size / 2
        color: AppTheme.surface
        clip: true
        Image {
            id: remote
            anchors.fill: parent
            visible: status === Image.Ready
            source: root.address
            fillMode: Image.PreserveAspectCrop
            cache: true
        }
        Image {
            anchors.fill: parent
            visible: !remote.visible
            source: "qrc:/Vendora/assets/Avatar-2.svg"
            sourceSize.width: root.size
            sourceSize.height: root.size
        }
    }
}
