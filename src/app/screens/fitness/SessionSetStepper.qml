import QtQuick
import QtQuick.Layouts
import Nalvo

// A labelled minus / value / plus stepper of one set.
Column {
    id: stepper
    property string label
    property string value
    property bool muted: false
    property var stepAction: null
    spacing: 4
    Text {
        text: stepper.label
        font.pixelSize: 11
        color: stepper.Theme.textSecondary
    }
    RowLayout {
        width: parent.width
        spacing: 4
        Repeater {
            model: [-1, 0, 1]
            delegate: Item {
                id: cell
                required property int modelData
                Layout.fillWidth: cell.modelData === 0
                Layout.preferredWidth: cell.modelData === 0 ? 40 : 30
                Layout.preferredHeight: 30
                Rectangle {
                    visible: cell.modelData !== 0
                    anchors.fill: parent
                    radius: 15
                    color: stepper.Theme.background
                    Text {
                        anchors.centerIn: parent
                        text: cell.modelData < 0 ? "−" : "+"
                        font.pixelSize: 18
                        color: stepper.Theme.textPrimary
                    }
                    MouseArea {
                        objectName: cell.modelData < 0 ? "minus" : "plus"
                        anchors.fill: parent
                        onClicked: if (stepper.stepAction) stepper.stepAction(cell.modelData)
                    }
                }
                Text {
                    visible: cell.modelData === 0
                    anchors.centerIn: parent
                    text: stepper.value
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: stepper.muted ? stepper.Theme.textSecondary : stepper.Theme.textPrimary
                }
            }
        }
    }
}
