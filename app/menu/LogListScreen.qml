import QtQuick
import QtQuick.Controls
import Vendora

// The app's log files; a tap closes the list with that file's path.
AppDirectionalScaffold {
    id: root
    // Each entry: the file's name and its full path.
    required property var entries

    header: CustomAppBar {
        title: qsTr("logs")
    }

    ListView {
        id: list
        objectName: "logList"
        anchors.fill: parent
        focus: true
        keyNavigationEnabled: true
        model: root.entries
        delegate: CustomListTile {
            id: tile
            required property var modelData
            width: ListView.view.width
            implicitHeight: 48
            title: Label {
                text: tile.modelData.name
                color: AppTheme.text
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontBody
            }
            onClicked: AppRouter.closePage(root, tile.modelData.path)
            Keys.onReturnPressed: AppRouter.closePage(root, tile.modelData.path)
        }
    }
}
