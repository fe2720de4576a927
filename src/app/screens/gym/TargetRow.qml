import QtQuick
import QtQuick.Layouts
import Nalvo

// A row of the target editor: a label 90 wide on the reading side and its input.
RowLayout {
    id: row
    property string label
    width: parent ? parent.width : 358
    spacing: 8
    AppText {
        Layout.preferredWidth: 90
        Layout.alignment: Qt.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        font.weight: Font.DemiBold
        text: row.label
    }
}
