import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// One step of the master-data download: its title and state, and under them its error text.
ColumnLayout {
    id: root
    required property MasterDataStep step

    spacing: 2

    Item {
        Layout.preferredHeight: 30
        Layout.fillWidth: true
        visible: root.step.state === MasterDataStep.NotStarted
    }
    RowLayout {
        Layout.preferredHeight: 30
        Layout.fillWidth: true
        visible: root.step.state !== MasterDataStep.NotStarted

        Label {
            Layout.fillWidth: true
            text: root.step.title
            elide: Text.ElideRight
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontBody
        }
        Item {
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20

            Image {
                anchors.fill: parent
                visible: root.step.state === MasterDataStep.Failed || root.step.state === MasterDataStep.Completed
                source: root.step.state === MasterDataStep.Failed ? "qrc:/Vendora/assets/checkbox_false_on.svg"
                                                                   : "qrc:/Vendora/assets/checkbox_true_on.svg"
                sourceSize: Qt.size(20, 20)
            }
            AppProgressRing {
                anchors.fill: parent
                visible: root.step.state === MasterDataStep.InProgress && !root.step.indeterminate
                value: root.step.progress
                color: AppTheme.primary
                trackColor: AppTheme.inactive
            }
            BusyIndicator {
                anchors.fill: parent
                padding: 0
                visible: root.step.state === MasterDataStep.InProgress && root.step.indeterminate
                running: visible
            }
        }
    }
    Label {
        Layout.fillWidth: true
        visible: root.step.state !== MasterDataStep.NotStarted
        text: root.step.errorText
        wrapMode: Text.Wrap
        color: AppTheme.errorRed
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontCaption
    }
}
