import QtQuick
import QtQuick.Controls
import Nalvo

// The black submit button of the sheets: disabled with a white spinner in
// place of its label while an account operation runs.
AbstractButton {
    id: button
    property string label
    property bool busy: false

    enabled: !busy
    implicitHeight: 56
    implicitWidth: 300

    background: Rectangle {
        radius: 13
        color: button.pressed ? "#333333" : "black"
    }
    contentItem: Item {
        KitSpinner {
            anchors.centerIn: parent
            visible: button.busy
            color: "white"
        }
        Text {
            anchors.centerIn: parent
            visible: !button.busy
            text: button.label
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: "white"
        }
    }
}
