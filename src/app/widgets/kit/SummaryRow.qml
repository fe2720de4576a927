import QtQuick
import QtQuick.Layouts
import Nalvo

// A label at the start and its value at the end.
Item {
    id: row
    property string label
    property string value
    implicitWidth: parent ? parent.width : 300
    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight) + 10

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: 5
        anchors.bottomMargin: 5
        spacing: 12
        AppText {
            id: labelText
            Layout.fillWidth: true
            kind: Kit.Caption
            text: row.label
            elide: Text.ElideRight
        }
        AppText {
            id: valueText
            kind: Kit.Value
            font.pixelSize: 14
            text: row.value
        }
    }
}
