import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The promo-code dialog: the code field, then "apply" and "clear", side by side in landscape and
// one under the other in portrait. Focus starts in the field; Enter applies.
Item {
    id: root
    required property POSPromoCodeDetailsState state
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)

    implicitWidth: column.implicitWidth + 2 * AppTheme.spacing
    implicitHeight: column.implicitHeight + 2 * AppTheme.spacing
    Component.onCompleted: code.forceActiveFocus()

    Connections {
        target: root.state
        function onCloseRequested() { AppDialogService.closeTopmost() }
    }
    ColumnLayout {
        id: column
        anchors.centerIn: parent
        spacing: AppTheme.spacing
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: AppTheme.smallSpacing
            Label {
                text: qsTr("promo_code")
                font.family: AppTheme.fontFamily
                font.bold: true
                color: AppTheme.text
            }
            TextField {
                id: code
                objectName: "promoCodeField"
                implicitWidth: root.landscape ? 250 : 100
                implicitHeight: 40
                topPadding: 0
                bottomPadding: 0
                verticalAlignment: TextInput.AlignVCenter
                text: root.state.code
                font.family: AppTheme.fontFamily
                onTextEdited: root.state.code = text
                onAccepted: root.state.apply()
                background: Rectangle {
                    radius: 4
                    border.width: code.activeFocus ? 2 : 1
                    border.color: code.activeFocus ? AppTheme.primary : AppTheme.grey
                }
            }
        }
        GridLayout {
            Layout.alignment: Qt.AlignHCenter
            columns: root.landscape ? 2 : 1
            columnSpacing: AppTheme.spacing
            rowSpacing: AppTheme.smallSpacing
            AppRoundButton {
                objectName: "applyPromoCode"
                implicitWidth: 200
                label: qsTr("apply")
                color: AppTheme.primary
                onClicked: root.state.apply()
            }
            AppRoundButton {
                objectName: "clearPromoCode"
                implicitWidth: 200
                label: qsTr("clear")
                color: AppTheme.secondary
                onClicked: root.state.clear()
            }
        }
    }
}
