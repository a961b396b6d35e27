import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Route "/totp": a card with the current code for each feature of the user that generates codes.
AppDirectionalScaffold {
    id: root
    backgroundColor: AppTheme.scaffoldBackground

    TOTPListController { id: controller }
    Component.onDestruction: controller.onClose()

    header: CustomAppBar {
        title: qsTr("code_generator")
    }

    Label {
        objectName: "noCodes"
        anchors.centerIn: parent
        visible: controller.cards.length === 0
        text: qsTr("no_codes_to_generate")
        color: AppTheme.text
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontBody
    }
    ListView {
        anchors.fill: parent
        anchors.margins: AppTheme.spacing
        visible: controller.cards.length > 0
        spacing: AppTheme.smallSpacing
        model: controller.cards
        delegate: TOTPCardWidget {
            required property var modelData
            width: ListView.view.width
            card: modelData
        }
    }
}
