import QtQuick
import Vendora

// A picture kept in the service's file store: the loading dots while it streams, the picture once
// it is written, the fallback when streaming failed.
Item {
    id: root
    required property string fileUrl
    property url fallbackSource
    property AppModel appModel: AppState.appModel

    ImageFromStreamState {
        id: stream
        appModel: root.appModel
        fileUrl: root.fileUrl
    }

    CustomLoadingIndicator {
        anchors.centerIn: parent
        visible: stream.hasFolder && stream.state === StreamFileController.Loading
    }
    Image {
        anchors.fill: parent
        visible: stream.hasFolder && stream.state === StreamFileController.Success
        source: stream.picture
        // The same name may be streamed again with new contents.
        cache: false
        fillMode: Image.PreserveAspectFit
        asynchronous: true
    }
    Image {
        anchors.fill: parent
        visible: stream.hasFolder && stream.state === StreamFileController.Error
        source: root.fallbackSource
        sourceSize.width: width
        sourceSize.height: height
        fillMode: Image.PreserveAspectFit
    }
}
