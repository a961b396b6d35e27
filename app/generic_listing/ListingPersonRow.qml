import QtQuick
import Vendora

// A listing row drawn as a person card: the "full_name" property as its title; a tap records the row.
ListingPersonCard {
    id: root
    required property string itemId
    required property var displayValues
    // Part of every row's properties; a person card does not show them.
    property var values
    property var links
    required property int index
    required property ListingController controller

    width: parent ? parent.width : 0
    personTitle: root.displayValues.full_name ?? ""
    selected: root.controller.chosenItemId === root.itemId
    onClicked: root.controller.choose(root.index)
}
