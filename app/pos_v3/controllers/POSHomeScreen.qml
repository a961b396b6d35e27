import QtQuick
import QtQuick.Controls
import Vendora

// Route "/pos": the point-of-sale module's features and, while a shift is open, the button that
// leads to closing it.
AppDirectionalScaffold {
    id: root

    POSHomeController { id: controller }
    // The shift is asked for once the first frame is on screen.
    Component.onCompleted: Qt.callLater(controller.start)
    // The keyboard starts on the first feature, also when the features come after the page.
    property bool waitsForFeatures: false
    StackView.onActivated: root.waitsForFeatures = !buttons.focusFirst()

    header: CustomAppBar {
        title: controller.title
        hasBackButton: false
        hasHome: true
    }

    Flickable {
        anchors.fill: parent
        contentHeight: buttons.implicitHeight + 2 * AppTheme.smallSpacing
        boundsBehavior: Flickable.StopAtBounds

        ModuleHomeButtonsWidget {
            id: buttons
            objectName: "posHomeFeatures"
            x: AppTheme.spacing
            y: AppTheme.smallSpacing
            width: parent.width - 2 * AppTheme.spacing
            featureList: controller.features
            onChildrenChanged: if (root.waitsForFeatures) root.waitsForFeatures = !buttons.focusFirst()
        }
    }

    RoundButton {
        objectName: "posHomeCloseShift"
        visible: controller.showsCloseShift
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: AppTheme.spacing
        width: 56
        height: 56
        icon.source: "qrc:/Vendora/assets/close_shift.svg"
        icon.color: AppTheme.textOnPrimary
        icon.height: 24
        icon.width: 24
        Accessible.name: qsTr("close_shift")
        background: Rectangle {
            radius: width / 2
            color: AppTheme.primary
        }
        onClicked: controller.closeShift()
    }
}
