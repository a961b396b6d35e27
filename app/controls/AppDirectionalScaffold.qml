import QtQuick
import QtQuick.Controls
import Vendora

// A screen frame in the selected language's direction; a tap on the body clears the focus.
Page {
    id: root
    default property alias body: unfocus.content
    property color backgroundColor: AppTheme.background
    property alias bottomNavigation: root.footer

    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true
    font.family: AppTheme.fontFamily
    background: Rectangle { color: root.backgroundColor }

    AppUnFocusWidget {
        id: unfocus
        anchors.fill: parent
    }
}
