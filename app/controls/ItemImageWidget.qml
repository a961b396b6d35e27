import QtQuick
import Vendora

// An item's picture in a box of the given size: streamed when it has an address and the app was
// online when the view was made, else the package placeholder.
Item {
    id: root
    property string imageUrl
    property bool online
    readonly property url placeholder: "qrc:/Vendora/assets/package.png"
    // Decided once: going online later does not start a download in a view already shown.
    property bool streams: false

    Component.onCompleted: root.streams = root.online && root.imageUrl !== ""

    Loader {
        anchors.fill: parent
        sourceComponent: root.streams ? streamed : placeholderPicture
    }
    Component {
        id: streamed
        ImageFromStreamWidget {
            fileUrl: root.imageUrl
            fallbackSource: root.placeholder
        }
    }
    Component {
        id: placeholderPicture
        Image {
            source: root.placeholder
            sourceSize.width: width
            sourceSize.height: height
            fillMode: Image.PreserveAspectFit
        }
    }
}
