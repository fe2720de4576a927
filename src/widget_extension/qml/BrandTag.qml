import QtQuick
import QtQuick.Layouts
import NalvoWidgets

// The brand name at the start of the top row, the given content at its end.
RowLayout {
    id: tag
    default property alias trailing: slot.data
    spacing: 0
    WidgetText {
        text: "نالفو"
        size: 14
        weight: Font.DemiBold
        color: WidgetPalette.brandText
        Layout.alignment: Qt.AlignVCenter
    }
    Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
    Row {
        id: slot
        Layout.alignment: Qt.AlignVCenter
        spacing: 4
    }
}
