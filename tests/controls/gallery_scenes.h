/*
 * Holds QML source as pieces to be joined: kHeader opens an ApplicationWindow and leaves its brace
 * open, and each other string adds content, or none, and closes that brace. A scene is therefore
 * the header followed by exactly one body; the header alone or two bodies in a row would not
 * parse. The bodies also depend on the header's imports, and kButtons on its window id. Being
 * inline, the strings are shared by the source files that include them.
 */
#pragma once

#include <QString>

// QML of the control gallery: each scene shows a group of the kit's controls in one window.
namespace gallery {

// Mirroring is bound to AppDirectionality and inherited, so anchors, rows and layouts in a body
// flip for right-to-left without asking for it. Plain x positions do not flip: the second column
// of kTiles stays at 520 and the picker of kBars at 560. The text must end with the window still
// open, since a closing brace here would leave the body outside the root object.
inline const QString kHeader = QStringLiteral(R"qml(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora
ApplicationWindow {
    id: window
    width: 1024
    height: 700
    visible: true
    color: "#F4F4F4"
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true
    AppSurfaceHost {}
)qml");

// The required properties belong to the window itself, because this text continues the header's
// root object. Whoever creates the scene must pass all five controllers as initial properties, or
// creation fails. The labels only name a state; the loading, success and error looks have to come
// from the controllers passed in. Widths are chosen for the window of 1024: margins leave 992, and
// three buttons of 300 with two gaps of 16 take 932. The last Item takes up the spare height,
// which keeps the rows together at the top.
inline const QString kButtons = QStringLiteral(R"qml(
    required property AppRoundedLoadingButtonController idleButton
    required property AppRoundedLoadingButtonController loadingButton
    required property AppRoundedLoadingButtonController successButton
    required property AppRoundedLoadingButtonController errorButton
    required property AppRoundedLoadingButtonController disabledButton
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10
        AppRoundedLoadingButton { Layout.fillWidth: true; controller: window.idleButton; label: "save" }
        RowLayout {
            spacing: 16
            AppRoundedLoadingButton { Layout.preferredWidth: 300; controller: window.loadingButton; label: "loading" }
            AppRoundedLoadingButton { Layout.preferredWidth: 300; controller: window.successButton; label: "success" }
            AppRoundedLoadingButton { Layout.preferredWidth: 300; controller: window.errorButton; label: "error" }
        }
        AppRoundedLoadingButton { Layout.fillWidth: true; controller: window.disabledButton; label: "disabled" }
        RowLayout {
            spacing: 16
            AppLoadingButton { Layout.preferredWidth: 300; label: qsTr("ok"); backgroundColor: AppTheme.primary }
            AppLoadingButton { Layout.preferredWidth: 300; label: qsTr("ok"); isLoading: true; backgroundColor: AppTheme.primary }
            AppLoadingButton { Layout.preferredWidth: 300; label: qsTr("ok") }
        }
        RowLayout {
            spacing: 16
            AppRoundButton { label: qsTr("ok") }
            AppPrimaryButton { Layout.preferredWidth: 250; label: qsTr("see_more") }
            AppCircleIconButton { iconSource: "qrc:/Vendora/assets/icons/copy.svg" }
        }
        AppIconTextButton { iconSource: "qrc:/Vendora/assets/play_store_icon.svg"; label: qsTr("play_store_link") }
        RowLayout {
            spacing: 16
            AppTabButton { Layout.preferredWidth: 320; label: qsTr("online"); iconSource: "qrc:/Vendora/assets/icons/check.svg" }
            AppToggleButton { Layout.preferredWidth: 250; onLabel: qsTr("online"); offLabel: qsTr("offline"); value: true }
            AppToggleButton { Layout.preferredWidth: 250; onLabel: qsTr("online"); offLabel: qsTr("offline"); value: false }
        }
        RowLayout {
            spacing: 16
            AppTextFormField { Layout.preferredWidth: 300; hint: qsTr("item_not_found"); iconSource: "qrc:/Vendora/assets/icons/copy.svg"; hasError: true }
            AppTextFormFieldWithoutAssets { Layout.preferredWidth: 300; label: qsTr("no_items"); isMandatory: true; text: "12.50" }
            PrimaryTextFormField { Layout.preferredWidth: 300; label: qsTr("no_results"); suffixText: "SAR"; errorText: qsTr("item_not_found") }
        }
        WidgetDisabler {
            disabled: true
            Layout.preferredWidth: 300
            Layout.preferredHeight: 46
            AppPrimaryButton { width: 300; label: "disabled part" }
        }
        Item { Layout.fillHeight: true }
    }
}
)qml");

// The first column fills the window, but its tiles are 480 wide and end at 496, which leaves 24
// before the second column at 520. An explicit AlignLeft turns into right alignment under
// mirroring, whereas unset alignment follows the text's own direction, so a Latin label would stay
// left. The forward icon binds mirror itself because layout mirroring does not flip pictures. The
// imageUrl of three spaces tries an address that is blank but not empty. The parentheses around
// selectedItem make QML read an object rather than a block of statements.
inline const QString kTiles = QStringLiteral(R"qml(
    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 6
        CustomListTile {
            width: 480
            leading: AppIcon { source: "qrc:/Vendora/assets/icons/copy.svg"; color: AppTheme.iconDefault }
            title: Label { text: qsTr("error_details") }
            trailing: AppIcon { source: "qrc:/Vendora/assets/icons/forward.svg"; color: AppTheme.iconDefault; mirror: AppDirectionality.isRightToLeft }
            background: Rectangle { color: "white" }
        }
        CustomListTile {
            width: 480
            leading: ProfilePicturePlaceholder { imageUrl: "   " }
            title: Label { text: qsTr("need_technical_support"); wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft }
            subtitle: Label { text: qsTr("no_internet"); wrapMode: Text.Wrap; color: AppTheme.grey; horizontalAlignment: Text.AlignLeft }
            trailing: AppIcon { source: "qrc:/Vendora/assets/icons/check.svg"; color: AppTheme.success }
            background: Rectangle { color: "white" }
        }
        CustomListTile {
            width: 480
            dense: true
            selected: true
            selectedTileColor: "#FDE3D6"
            title: Label { text: "selected dense"; color: AppTheme.primary; horizontalAlignment: Text.AlignLeft }
        }
        CustomListTile {
            width: 480
            enabled: false
            title: Label { text: "disabled"; color: AppTheme.disabled; horizontalAlignment: Text.AlignLeft }
            subtitle: Label { text: qsTr("offline"); color: AppTheme.disabled }
        }
        ItemInfoWidget { preferredWidth: 480; title: qsTr("error_details"); value: "INV-0001" }
        POSListTileWidget { width: 480; title: qsTr("online"); subtitle: qsTr("unsynced") }
        POSSelectorWidget { width: 480; controller: POSSelectorController { selectedItem: ({ id: "1", title: "Riyadh" }) }
            title: qsTr("no_items"); isRequired: true }
        POSSelectorWidget { width: 480; controller: POSSelectorController {}
            title: qsTr("no_results"); isEnabled: false }
    }
    Column {
        x: 520
        y: 16
        spacing: 12
        POSToggleWidget { width: 400; title: qsTr("online"); value: true }
        POSCardWidget {
            width: 400
            title: qsTr("error_details")
            Label { text: qsTr("need_technical_support"); width: 380; wrapMode: Text.Wrap }
        }
        POSEmptyWidget { title: qsTr("no_results"); image: "qrc:/Vendora/assets/no_results_image.svg"; imageHeight: 120 }
        POSErrorWidget { width: 400; message: qsTr("item_not_found") }
    }
}
)qml");

// Each status bar gets a plain QtObject with nothing but isOnline, so a widget that starts reading
// another property of its controller would see undefined here. In the raw string the \n marks
// reach QML as escapes, and QML turns them into line breaks, giving the description four lines.
// Months count from zero in Date, so the picker shows 31 January 2024 at 9:30, a day of the month
// that February lacks. The picker at x 560 stays clear of the expandable text, which is 500 wide.
inline const QString kBars = QStringLiteral(R"qml(
    Column {
        anchors.fill: parent
        spacing: 12
        CustomAppBar { width: parent.width; title: qsTr("error_details") }
        CustomAppBar { width: parent.width; title: qsTr("no_items"); hasBackButton: false; hasHome: true }
        CustomAppBar {
            width: parent.width
            title: qsTr("no_results")
            hasBackButton: false
            ToolButton { icon.source: "qrc:/Vendora/assets/icons/copy.svg"; icon.color: AppTheme.text }
        }
        SimpleAppBar { width: parent.width; title: qsTr("see_more") }
        POSStatusBarWidget { width: parent.width; offlineController: QtObject { property bool isOnline: true } }
        POSStatusBarWidget { width: parent.width; offlineController: QtObject { property bool isOnline: false }
            message: "Till 3"; unsyncedCount: 4 }
        Row {
            spacing: 16
            x: 16
            POSButtonWidget { text: qsTr("ok"); color: AppTheme.primary; preferredWidth: 200 }
            POSButtonWidget { text: qsTr("ok"); color: AppTheme.accent; isLoading: true }
            POSButtonWidget { text: qsTr("ok"); color: AppTheme.primary; isEnabled: false }
            POSTextButtonWidget { text: qsTr("see_more"); color: AppTheme.primary }
        }
        TitleDescriptionExpandableWidget {
            width: 500
            title: qsTr("error_details")
            description: "TypeError: null is not an object\nat POSCartController.addOrReplaceItem (cart.cpp:120)\nat POSItemController.scan (item.cpp:88)\nat main (main.cpp:10)"
        }
    }
    AppDateTimePicker {
        x: 560
        y: 410
        mode: AppDateTimePickerController.DateAndTime
        value: new Date(2024, 0, 31, 9, 30)
    }
}
)qml");

// Sets no portrait size itself: the header's 1024 by 700 holds until the window is resized from
// outside, and the full-width items follow because they bind to parent.width. The status bar here
// pairs being online with one unsynced entry, while kBars shows a count of 4 when offline.
inline const QString kPortraitBars = QStringLiteral(R"qml(
    Column {
        anchors.fill: parent
        spacing: 16
        POSStatusBarWidget { width: parent.width; offlineController: QtObject { property bool isOnline: true }
            unsyncedCount: 1 }
        Row {
            x: 16
            spacing: 16
            POSButtonWidget { text: qsTr("ok"); color: AppTheme.primary; badgeCount: 3 }
        }
        UnderConstructionScreen { width: parent.width; height: 200 }
    }
}
)qml");

// Only closes the header's window, which gives the smallest scene that parses: a window with its
// AppSurfaceHost. This is an ordinary literal, so \n is a real line break.
inline const QString kEmpty = QStringLiteral("}\n");

} // namespace gallery
