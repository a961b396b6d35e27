import QtQuick
import Vendora

// The sign-in background: the primary colour with three decorative shapes over it. Each shape is
// cut where it meets the screen's edges, so its picture keeps its own shape and sits in its corner,
// turned with the language's direction.
Rectangle {
    color: AppTheme.primary

    component Shape: Image {
        // The picture's own width over its height.
        required property real aspect
        fillMode: Image.Stretch
        mirror: AppDirectionality.isRightToLeft
        sourceSize.width: width
        sourceSize.height: height
    }

    Shape {
        anchors.top: parent.top
        anchors.left: parent.left
        aspect: 280 / 160
        width: parent.width * 0.7
        height: width / aspect
        source: "qrc:/Vendora/assets/top_rectangle.svg"
    }
    Shape {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        aspect: 120 / 240
        height: parent.height * 0.4
        width: height * aspect
        source: "qrc:/Vendora/assets/right_rectangle.svg"
    }
    Shape {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        aspect: 1
        height: parent.height * 0.3
        width: height * aspect
        source: "qrc:/Vendora/assets/left_rectangle.svg"
    }
}
