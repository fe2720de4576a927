import QtQuick
import QtQuick.Layouts
import NalvoWidgets

// The calories widget's top row: the brand, and the streak's badge at the end.
RowLayout {
    id: row
    property int streak
    spacing: 0
    WidgetText { text: "نالفو"; size: 14; weight: Font.DemiBold; color: WidgetPalette.brandText }
    Item { Layout.fillWidth: true }
    // Made only with a streak: a hidden badge would still open the emoji font.
    Loader {
        active: row.streak >= 1
        visible: active
        sourceComponent: Component {
            Rectangle {
                objectName: "streakBadge"
                implicitWidth: badge.implicitWidth + 16
                implicitHeight: badge.implicitHeight + 6
                radius: height / 2
                color: WidgetPalette.withOpacity("white", 0.07)
                border.color: WidgetPalette.withOpacity("white", 0.10)
                border.width: 1
                Row {
                    id: badge
                    anchors.centerIn: parent
                    spacing: 3
                    Text { text: "🔥"; font.family: "Noto Color Emoji"; font.pixelSize: 9; anchors.verticalCenter: parent.verticalCenter }
                    WidgetText { text: String(row.streak); size: 11; weight: Font.DemiBold }
                }
            }
        }
    }
}
