import QtQuick
import Vendora

// Stands in for the sign-in screen until it is built.
AppDirectionalScaffold {
    header: CustomAppBar {
        title: qsTr("login")
        hasBackButton: false
    }
}
