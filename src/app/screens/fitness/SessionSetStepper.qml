import QtQuick
import Nalvo

// A labelled minus / value / plus stepper of one set. It asks for the room
// its buttons and value need; the value keeps the middle between them.
Item {
    id: stepper
    objectName: "setStepper"
    property string label
    property string value
    property bool muted: false
    property var stepAction: null

    implicitWidth: 2 * (30 + 4) + Math.max(valueText.implicitWidth, 40)
    implicitHeight: caption.implicitHeight + 4 + 30

    Text {
        id: caption
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        text: stepper.label
        font.pixelSize: 11
        color: stepper.Theme.textSecondary
        elide: Text.ElideRight
    }

    Item {
        y: caption.implicitHeight + 4
        width: parent.width
        height: 30
        Repeater {
            model: [-1, 1]
            delegate: Rectangle {
                id: button
                required property int modelData
                anchors.left: button.modelData < 0 ? parent.left : undefined
                anchors.right: button.modelData > 0 ? parent.right : undefined
                width: 30
                height: 30
                radius: 15
                color: stepper.Theme.background
                Text {
                    anchors.centerIn: parent
                    text: button.modelData < 0 ? "−" : "+"
                    font.pixelSize: 18
                    color: stepper.Theme.textPrimary
                }
                MouseArea {
                    objectName: button.modelData < 0 ? "minus" : "plus"
                    anchors.fill: parent
                    onClicked: if (stepper.stepAction) stepper.stepAction(button.modelData)
                }
            }
        }
        Text {
            id: valueText
            objectName: "stepperValue"
            anchors.centerIn: parent
            text: stepper.value
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: stepper.muted ? stepper.Theme.textSecondary : stepper.Theme.textPrimary
        }
    }
}
