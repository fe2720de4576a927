import QtQuick
import Nalvo

// A section's title in upper case (Arabic stays as it is), 24 above and 8
// below.
Item {
    id: header
    property string title
    implicitWidth: parent ? parent.width : label.implicitWidth + 8
    implicitHeight: label.implicitHeight + 32
    AppText {
        id: label
        x: 4
        y: 24
        width: parent.width - 8
        kind: Kit.Section
        text: Kit.sectionTitle(header.title)
        elide: Text.ElideRight
    }
}
