import QtQuick
import Nalvo

// A borderless text button.
Text {
    id: button
    signal clicked()
    padding: 10
    font.pixelSize: 15
    font.weight: Font.DemiBold
    color: button.Theme.textSecondary
    horizontalAlignment: Text.AlignHCenter
    opacity: tap.pressed ? 0.6 : 1
    MouseArea { id: tap; anchors.fill: parent; onClicked: button.clicked() }
}
