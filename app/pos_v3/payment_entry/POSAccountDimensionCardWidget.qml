import QtQuick
import QtQuick.Layouts
import Vendora

// The project and cost centre a deposit is booked to.
POSCardWidget {
    id: root
    required property var entry
    property bool isEnabled: true
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)

    title: qsTr("account_dimension")
    // The selectors exist only while the entry has them (invoices there).
    Loader {
        width: parent.width
        active: root.entry && root.entry.project !== undefined
        sourceComponent: Flow {
            width: parent ? parent.width : 0
            spacing: AppTheme.spacing
            POSSelectorWidget {
                width: root.landscape ? Window.width / 4 : parent.width
                controller: root.entry.project
                title: qsTr("project")
                isSearchable: true
                isEnabled: root.isEnabled
                emptyView: "qrc:/Vendora/pos_v3/components/POSEmptyWidget.qml"
                emptyViewProperties: ({ title: qsTr("no_projects_found"), image: "qrc:/Vendora/assets/no_items_image.svg" })
            }
            POSSelectorWidget {
                width: root.landscape ? Window.width / 4 : parent.width
                controller: root.entry.costCenter
                title: qsTr("cost_center")
                isSearchable: true
                isEnabled: root.isEnabled
                emptyView: "qrc:/Vendora/pos_v3/components/POSEmptyWidget.qml"
                emptyViewProperties: ({ title: qsTr("no_cost_center_found"), image: "qrc:/Vendora/assets/no_items_image.svg" })
            }
        }
    }
}
