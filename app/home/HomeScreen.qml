import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The first screen after sign-in: greeting, quick access and the modules with their features.
AppDirectionalScaffold {
    id: root
    readonly property bool landscape: root.width > root.height

    HomeScreenController { id: controller }
    Component.onCompleted: controller.startLoad()
    Component.onDestruction: controller.onClose()
    // The keyboard starts on the first module once the modules are in; later the page keeps where it was.
    property bool keyboardPlaced: false
    function placeKeyboard() {
        if (!root.keyboardPlaced && !controller.isLoading && modules.count > 0)
            root.keyboardPlaced = modules.itemAt(0).focusHeader()
    }
    StackView.onActivated: root.placeKeyboard()
    Connections {
        target: controller
        function onIsLoadingChanged() { root.placeKeyboard() }
    }

    header: ToolBar {
        implicitHeight: AppTheme.appBarHeight
        background: Rectangle { color: AppTheme.primary }
        Label {
            anchors.centerIn: parent
            text: qsTr("home")
            color: AppTheme.textOnPrimary
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontTitle
            font.capitalization: Font.AllUppercase
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: AppTheme.smallSpacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: AppTheme.smallSpacing
            ToolButton {
                objectName: "syncButton"
                visible: root.landscape
                icon.source: "qrc:/Vendora/assets/sync_icon.svg"
                icon.color: AppTheme.textOnPrimary
                onClicked: controller.startReload()
            }
            ToolButton {
                objectName: "menuButton"
                icon.source: "qrc:/Vendora/assets/settings.svg"
                icon.color: AppTheme.textOnPrimary
                onClicked: AppRouter.pushNamed("/sideMenu")
            }
        }
    }

    Flickable {
        id: list
        objectName: "homeList"
        // Set while a pull has gone far enough; letting go then starts one reload.
        property bool pulledFarEnough: false

        anchors.fill: parent
        contentHeight: content.implicitHeight
        // The list can be pulled down past its top, but a flick never springs past an end.
        boundsBehavior: Flickable.DragOverBounds
        onVerticalOvershootChanged: if (dragging && verticalOvershoot < -AppTheme.pullToRefreshDistance) pulledFarEnough = true
        onDraggingChanged: if (!dragging && pulledFarEnough) { pulledFarEnough = false; controller.startReload() }

        ColumnLayout {
            id: content
            width: list.width
            spacing: 0

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: welcome.implicitHeight + 2 * AppTheme.spacing
                color: AppTheme.primary
                Label {
                    id: welcome
                    objectName: "welcomeBanner"
                    anchors.fill: parent
                    anchors.margins: AppTheme.spacing
                    verticalAlignment: Text.AlignVCenter
                    text: controller.welcomeText
                    color: AppTheme.textOnPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontLarge
                    font.bold: true
                    elide: Text.ElideRight
                }
            }

            BusyIndicator {
                objectName: "refreshIndicator"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: AppTheme.iconSize * 1.5
                Layout.preferredHeight: Layout.preferredWidth
                visible: controller.isReloading || list.pulledFarEnough
                running: visible
            }
            CustomLoadingIndicator {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: root.height / 3
                visible: controller.isLoading
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: AppTheme.spacing * 3
                visible: !controller.isLoading && !controller.modules.hasFeatures
                spacing: AppTheme.spacing
                Image {
                    Layout.alignment: Qt.AlignHCenter
                    source: "qrc:/Vendora/assets/empty_home.svg"
                    sourceSize.width: 160
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTr("empty_home")
                    color: AppTheme.grey
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontBody
                }
            }

            ColumnLayout {
                objectName: "homeModules"
                Layout.fillWidth: true
                Layout.margins: AppTheme.spacing
                visible: !controller.isLoading && controller.modules.hasFeatures
                spacing: AppTheme.smallSpacing

                RowLayout {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 40
                    Label {
                        Layout.fillWidth: true
                        text: qsTr("quick_access")
                        color: AppTheme.text
                        font.family: AppTheme.fontFamily
                        font.bold: true
                        font.pixelSize: AppTheme.fontTitle
                    }
                    FlatButton {
                        objectName: "quickAccessButton"
                        text: controller.quickAccess.features.count > 0 ? qsTr("add_edit") : qsTr("add_new")
                        onClicked: AppRouter.pushNamed("/edit_quick_access")
                    }
                }
                HomeQuickAccessWidget {
                    Layout.fillWidth: true
                    quickAccess: controller.quickAccess
                }
                Label {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 40
                    Layout.topMargin: AppTheme.smallSpacing
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("your_zuntas")
                    color: AppTheme.text
                    font.family: AppTheme.fontFamily
                    font.bold: true
                    font.pixelSize: AppTheme.fontTitle
                }
                Repeater {
                    id: modules
                    model: controller.modules
                    onCountChanged: root.placeKeyboard()
                    delegate: HomeModuleWidget {
                        required property string title
                        required property string route
                        required property url iconUrl
                        required property FeatureListModel features
                        Layout.fillWidth: true
                        moduleTitle: title
                        moduleRoute: route
                        moduleIcon: iconUrl
                        featureList: features
                    }
                }
            }
        }
    }
}
