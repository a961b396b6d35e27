import QtQuick
import Vendora

// The underline of the kit's text fields: primary while focused, the error colour on error.
Rectangle {
    property bool focused: false
    property bool hasError: false
    height: focused || hasError ? 2 : 1
    color: hasError ? AppTheme.errorRed : focused ? AppTheme.primary : AppTheme.grey
}
