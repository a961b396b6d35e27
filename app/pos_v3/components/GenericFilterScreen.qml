import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A filter form built from filter descriptions: a text field per text filter, a date picker per
// date filter, clear-all, and "done" (also Enter) that applies the values.
AppDirectionalScaffold {
    id: root
    required property GenericFilterScreenState state
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)

    implicitWidth: 500
    implicitHeight: Window.height * 0.75

    Connections {
        target: root.state
        function onCloseRequested() { root.state.onPage ? AppRouter.closePage(root) : AppDialogService.closeTopmost() }
    }

    header: CustomAppBar {
        title: qsTr("filter").toLocaleUpperCase()
        hasBackButton: root.state.onPage && !root.landscape
        ToolButton {
            objectName: "clearAllButton"
            focusPolicy: Qt.NoFocus
            icon.source: "qrc:/Vendora/assets/icons/filter_off.svg"
            icon.color: AppTheme.text
            onClicked: root.state.clearAll()
        }
    }

    FocusRequester {
        id: body
        objectName: "filterScreenBody"
        anchors.fill: parent
        Keys.onPressed: (event) => root.state.onKeyPressed(event.key)
        Keys.onReleased: (event) => event.accepted = root.state.onKeyReleased(event.key, event.isAutoRepeat)

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: AppTheme.spacing
            spacing: 12
            Flickable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentHeight: fields.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ColumnLayout {
                    id: fields
                    width: parent.width
                    spacing: 12
                    Repeater {
                        model: root.state.fields
                        delegate: Loader {
                            id: row
                            required property var modelData
                            Layout.fillWidth: true
                            sourceComponent: row.modelData.type === "Text" ? textFilter
                                           : row.modelData.type === "Date" ? dateFilter : unknownFilter
                        }
                    }
                }
            }
            POSErrorWidget {
                objectName: "validationMessage"
                Layout.fillWidth: true
                visible: root.state.validationMessage !== ""
                message: root.state.validationMessage
            }
            AppPrimaryButton {
                objectName: "doneButton"
                Layout.fillWidth: true
                label: qsTr("done")
                focusPolicy: Qt.NoFocus
                onClicked: root.state.onDone()
            }
        }
    }

    Component {
        id: textFilter
        AppTextFormFieldWithoutAssets {
            id: field
            objectName: "filter_" + parent.modelData.id
            label: parent.modelData.title
            text: parent.modelData.value
            onEdited: (text) => root.state.setText(parent.modelData.id, text)
            Connections {
                target: field.field
                function onAccepted() { body.forceActiveFocus() }
            }
            Connections {
                target: root.state
                function onCleared() { field.field.clear() }
            }
        }
    }
    Component {
        id: dateFilter
        ListingFilterDateTimePicker {
            objectName: "filter_" + parent.modelData.id
            dateOnly: true
            hint: parent.modelData.title
            value: (root.state.revision, root.state.dateValueOf(parent.modelData.id))
            onChanged: (dateTime) => { root.state.setDate(parent.modelData.id, dateTime); body.forceActiveFocus() }
        }
    }
    Component {
        id: unknownFilter
        Label {
            text: "Error: Unknown filter type " + parent.modelData.type
            color: AppTheme.errorRed
            font.family: AppTheme.fontFamily
        }
    }
}
