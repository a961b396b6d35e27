import QtQuick
import Vendora

// Stands in for the home screen until it is built.
AppDirectionalScaffold {
    header: CustomAppBar {
        title: qsTr("home")
        hasBackButton: false
    }
}
