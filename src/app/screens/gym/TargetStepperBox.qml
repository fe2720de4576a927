import QtQuick
import QtQuick.Layouts
import Nalvo

// A value between a minus and a plus button; a button that may not step is
// drawn disabled and does nothing.
Rectangle {
    id: box
    property string value
    property bool canDecrease: true
    property bool canIncrease: true
    property var stepAction

    implicitHeight: 44
    radius: 12
    color: box.Theme.inputFill
    border.color: box.Theme.border
    border.width: 0.8

    RowLayout {
        anchors.fill: parent
        spacing: 0
        StepButton {
            objectName: "minusButton"
            Layout.preferredHeight: 44
            icon: "minus"
            enabledFlag: box.canDecrease
            color: box.Theme.textPrimary
            tapAction: function () { box.stepAction(-1) }
        }
        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            font.weight: Font.Bold
            text: box.value
        }
        StepButton {
            objectName: "plusButton"
            Layout.preferredHeight: 44
            icon: "plus"
            enabledFlag: box.canIncrease
            color: box.Theme.textPrimary
            tapAction: function () { box.stepAction(1) }
        }
    }
}
