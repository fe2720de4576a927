import QtQuick
import QtQuick.Controls
import Nalvo

// A plain text button of the sign-in sheets.
AbstractButton {
    id: button
    property color color: "black"
    property int pixelSize: 14
    implicitHeight: 40
    implicitWidth: contentItem.implicitWidth + 16
    background: null
    contentItem: Text {
        text: button.text
        font.pixelSize: button.pixelSize
        font.weight: Font.DemiBold
        color: button.color
        opacity: button.pressed ? 0.6 : 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
