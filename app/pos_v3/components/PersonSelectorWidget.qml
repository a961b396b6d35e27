import QtQuick
import QtQuick.Layouts
import Vendora

// Chooses the customer from the server's "customers" listing: the prompt or the chosen person on a
// white card, and while online the button of the person's document.
RowLayout {
    id: root
    property bool isOnline: true
    property bool hasPerson: false
    property string personName
    signal selectRequested()
    signal clearRequested()
    signal documentRequested()

    spacing: AppTheme.smallSpacing
    // The card shown keeps the keyboard that the hidden one had or is given back.
    function keepFocusShown() {
        if (root.hasPerson && prompt.activeFocus)
            chosen.forceActiveFocus()
        else if (!root.hasPerson && chosen.activeFocus)
            prompt.forceActiveFocus()
    }
    onHasPersonChanged: root.keepFocusShown()
    // Gives the keyboard to the card shown, marked as Tab marks it.
    function focusCard() { (root.hasPerson ? chosen : prompt).forceActiveFocus(Qt.TabFocusReason) }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: Math.max(prompt.implicitHeight, chosen.implicitHeight)
        radius: AppTheme.cardRadius
        color: AppTheme.surface
        PersonPartTypeTitleWidget {
            id: prompt
            objectName: "personPrompt"
            anchors.fill: parent
            visible: !root.hasPerson
            prompt: qsTr("customers")
            onActiveFocusChanged: root.keepFocusShown()
            onChosen: root.selectRequested()
        }
        PersonSelectedWidget {
            id: chosen
            objectName: "personSelected"
            anchors.fill: parent
            visible: root.hasPerson
            name: root.personName
            onActiveFocusChanged: root.keepFocusShown()
            onChosen: root.selectRequested()
            onCleared: root.clearRequested()
        }
    }
    PersonDetailsButton {
        objectName: "personDocument"
        visible: root.isOnline && root.hasPerson
        onOpened: root.documentRequested()
    }
}
