import QtQuick
import Vendora

// The kit's toggle row with one title for both states.
AppToggleButton {
    property string title
    onLabel: title
    offLabel: title
}
