import QtQuick
import Vendora

// The warning picture of the kit's pop-ups, 60 wide.
Image {
    source: "qrc:/Vendora/assets/warning_image.svg"
    sourceSize.width: AppTheme.warningImageWidth
    sourceSize.height: AppTheme.warningImageWidth
}
