import QtQuick
import QtQuick.Layouts
import NalvoWidgets

// Three tiles that start logging a meal in the app; a tap beside them only
// brings the app forward.
WidgetContainer {
    id: root
    property quickLogData record
    isArabic: record.isArabic
    link: ""
    glow: WidgetPalette.withOpacity("white", 0.035)

    ColumnLayout {
        anchors.fill: parent
        spacing: 10
        BrandTag {
            Layout.fillWidth: true
            WidgetText { text: root.record.headerText; size: 11; color: WidgetPalette.secondaryText }
        }
        RowLayout {
            spacing: 9
            Layout.fillWidth: true
            Layout.fillHeight: true
            Repeater {
                model: root.record.tiles
                LogTile {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    icon: modelData.icon
                    label: modelData.label
                    link: modelData.link
                    onOpen: link => root.open(link)
                }
            }
        }
    }
}
