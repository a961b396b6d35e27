pragma Singleton
import QtQuick
import Vendora

// The app's named colours, sizes and fonts; views take every look value from here.
QtObject {
    id: theme
    readonly property color primary: "#EB5333"
    // The primary colour of a button that cannot be pressed yet.
    readonly property color primaryPale: "#F9CBC2"
    readonly property color textOnPrimary: "white"
    readonly property color secondary: "#F9AD42"
    readonly property color textOnSecondary: "black"
    readonly property color error: "#B00020"
    readonly property color textOnError: "white"
    readonly property color background: "white"
    readonly property color surface: "white"
    readonly property color textOnSurface: "black"
    readonly property color primaryContainer: "#B1341A"
    readonly property color secondaryContainer: "#C88321"
    readonly property color accent: "#F9AD42"

    readonly property color errorRed: "#F31717"
    readonly property color success: "#48A53A"
    readonly property color grey: "#9E9E9E"
    readonly property color darkGrey: "#626262"
    readonly property color inactive: "#CCC9C9"
    readonly property color text: "#22242A"
    readonly property color dragHandle: "#EDECEC"
    readonly property color disabled: "#61000000"
    readonly property color iconDefault: "#73000000"
    readonly property color plainToast: "#DD22242A"
    readonly property color toastText: "white"
    readonly property color scrim: "#80000000"
    readonly property color shadow: "#33000000"
    // Laid over a flat button while it is pressed, and under a filled text field.
    readonly property color pressedOverlay: "#14000000"
    readonly property color filledField: "#0D000000"
    // The surface colour fully transparent: where a clipped text fades into the surface.
    readonly property color surfaceFaded: "#00FFFFFF"
    // The faint white of large captions on the primary colour (bold 20, line height 1.2).
    readonly property color whiteTranslucent: "#73FFFFFF"
    readonly property color avatarDisc: "#FDE3D6"
    // Behind the portrait point-of-sale screens.
    readonly property color scaffoldBackground: "#F7F7F8"

    // Amounts are written in Latin digits in either language.
    readonly property string latinFontFamily: "Noto Sans"
    readonly property string fontFamily: AppDirectionality.isArabicSelected ? "Noto Sans Arabic" : latinFontFamily
    // The Arabic font's lines are half as high again as the Latin font's: a text that sets its
    // lines to this height stands as high in Arabic as in English.
    function lineHeight(pixelSize) { return Math.ceil(pixelSize * latinLines.height / latinLines.font.pixelSize) }
    readonly property FontMetrics latinLines: FontMetrics {
        font.family: theme.latinFontFamily
        font.pixelSize: 100
    }

    readonly property int fontSmall: 10
    readonly property int fontCaption: 12
    readonly property int fontBody: 14
    readonly property int fontTitle: 16
    readonly property int fontLarge: 20
    readonly property int fontDenseTitle: 13
    readonly property int fontDenseSubtitle: 12

    readonly property int buttonHeight: 46
    readonly property int spacing: 16
    readonly property int smallSpacing: 8
    readonly property int iconSize: 24
    readonly property int appBarHeight: 56
    readonly property int appBarIconSize: 20
    readonly property int statusBarHeight: 24
    // The app bar with the status bar under it, on the portrait point-of-sale screens.
    readonly property int offlineScaffoldTopHeight: 80
    readonly property int featureTileWidth: 100
    readonly property color focusRing: "#1565C0"
    readonly property int focusRingWidth: 2
    readonly property int focusRingRadius: 6
    readonly property int outlineWidth: 2
    // How long the pointer rests on a control before its shortcut hint shows.
    readonly property int hintDelay: 500
    readonly property int featureTileMinWidth: 64
    // How far a list must be pulled down past its top to reload it.
    readonly property int pullToRefreshDistance: 80
    readonly property real refreshStrokeWidth: 2.5

    readonly property int toastRadius: 30
    readonly property int toastDuration: 2000
    readonly property int toastAnimation: 256
    readonly property int toastDefaultTop: 120
    readonly property int toastInsetLandscape: 600
    readonly property int toastInsetPortrait: 60
    // Three lines of the toast's text (Arabic lines are taller); longer texts shrink to fit down to 10 points.
    readonly property int toastTextHeight: AppDirectionality.isArabicSelected ? 70 : 56

    readonly property int popupRadius: 30
    readonly property int popupMinSize: 100
    readonly property int landscapeDialogRadius: 15
    readonly property int noInternetRadius: 10
    readonly property int detailsBoxRadius: 10
    readonly property int sheetRadius: 10
    readonly property int dragHandleWidth: 80
    readonly property int dragHandleHeight: 5
    readonly property int warningImageWidth: 60
    readonly property int cardRadius: 20
    readonly property int pillRadius: 30
    readonly property int badgeOuterRadius: 12
    readonly property int badgeInnerRadius: 10
    readonly property int emptyImageSize: 200
    // Table cells shrink their text down to this size before eliding.
    readonly property int tableMinimumFont: 7

    readonly property int themeAnimation: 200
    readonly property int shapeAnimation: 500
    readonly property int markAnimation: 1000
}
