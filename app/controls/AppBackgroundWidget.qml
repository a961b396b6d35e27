import QtQuick
import Vendora

// The sign-in background: the primary colour with three decorative shapes over it.
Rectangle {
    color: AppTheme.primary

    Image {
        anchors.top: parent.top
        anchors.left: parent.left
        width: parent.width * 0.7
        fillMode: Image.PreserveAspectFit
        source: "qrc:/Vendora/assets/top_rectangle.svg"
    }
    Image {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height * 0.4
        fillMode: Image.PreserveAspectFit
        source: "qrc:/Vendora/assets/right_rectangle.svg"
    }
    Image {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        height: parent.height * 0.3
        fillMode: Image.PreserveAspectFit
        source: "qrc:/Vendora/assets/left_rectangle.svg"
    }
}
