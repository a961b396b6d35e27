import QtQuick
import Vendora

// The page that unknown routes open.
AppDirectionalScaffold {
    header: CustomAppBar {
        title: "Under Construction"
    }
}
