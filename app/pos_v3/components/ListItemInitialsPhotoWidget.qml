import QtQuick
import Vendora

// The initials avatar of a listing row: the same ring and disc as a customer without a picture.
Item {
    id: root
    property string name

    implicitWidth: 36
    implicitHeight: 46
    CustomerListItemPhotoWidget {
        anchors.centerIn: parent
        width: 36
        height: 36
        title: root.name
    }
}
