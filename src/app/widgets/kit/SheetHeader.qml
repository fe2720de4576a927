import QtQuick
import Nalvo

// A sheet's title, with 16 below it.
Item {
    property alias title: label.text
    implicitWidth: parent ? parent.width : label.implicitWidth
    implicitHeight: label.implicitHeight + 16
    AppText {
        id: label
        width: parent.width
        kind: Kit.Title
        wrapMode: Text.Wrap
    }
}
