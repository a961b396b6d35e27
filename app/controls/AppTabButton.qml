import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A module tile: icon on the module background, the label, and an arrow in the reading direction.
ItemDelegate {
    id: root
    property url iconSource
    property string label

    // A delegate takes no focus by itself; a module's tile is a Tab stop.
    focusPolicy: Qt.StrongFocus
    font.family: AppTheme.fontFamily
    contentItem: RowLayout {
        spacing: AppTheme.spacing
        Rectangle {
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
            radius: 12
            gradient: Gradient {
                GradientStop { position: 0; color: AppTheme.accent }
                GradientStop { position: 1; color: AppTheme.primary }
            }
            Image {
                anchors.centerIn: parent
                source: root.iconSource
                sourceSize.width: 28
                sourceSize.height: 28
            }
        }
        Label {
            Layout.fillWidth: true
            text: root.label
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontBody
            elide: Text.ElideRight
        }
        Image {
            source: AppDirectionality.isRightToLeft ? "qrc:/Vendora/assets/left-arrow.svg"
                                                    : "qrc:/Vendora/assets/right-arrow.svg"
            sourceSize.width: AppTheme.iconSize
            sourceSize.height: AppTheme.iconSize
        }
    }
}
