import QtQuick
import QtQuick.Controls.impl
import Vendora

// A one-colour vector icon of the kit, tinted to the colour its place asks for.
IconImage {
    id: root
    property int size: AppTheme.iconSize
    sourceSize.width: root.size
    sourceSize.height: root.size
    width: root.size
    height: root.size
    fillMode: Image.PreserveAspectFit
}
