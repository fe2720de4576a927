import QtQuick
import QtQuick.Controls.Basic as Basic
import Nalvo

// A slider over minimum..maximum in `divisions` steps. It shows `value`
// clamped and snapped; every change during a drag plays a selection click
// and calls changeAction(newValue). It holds no value of its own.
Item {
    id: root
    property real value: 0
    property real minimum: 0
    property real maximum: 1
    property int divisions: 0
    property var changeAction: null
    readonly property real shownValue: Kit.sliderValue(value, minimum, maximum, divisions)
    readonly property alias pressed: slider.pressed

    implicitWidth: 300
    implicitHeight: 44

    Basic.Slider {
        id: slider
        anchors.fill: parent
        from: root.minimum
        to: root.maximum
        stepSize: root.divisions > 0 ? (root.maximum - root.minimum) / root.divisions : 0
        snapMode: Basic.Slider.SnapAlways
        value: root.shownValue
        padding: 11

        onMoved: {
            const next = Kit.sliderValue(value, root.minimum, root.maximum, root.divisions)
            Haptics.selectionClick()
            if (root.changeAction) root.changeAction(next)
            // Show the caller's value again, whatever it did with the change.
            value = Qt.binding(() => root.shownValue)
        }

        background: Item {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth
            height: 6
            Rectangle {
                anchors.fill: parent
                radius: 3
                color: root.Theme.surfaceRaised
            }
            Rectangle {
                height: parent.height
                radius: 3
                color: root.Theme.textPrimary
                x: slider.mirrored ? slider.visualPosition * parent.width : 0
                width: slider.mirrored ? (1 - slider.visualPosition) * parent.width : slider.visualPosition * parent.width
            }
        }

        handle: Item {
            x: slider.leftPadding + slider.visualPosition * slider.availableWidth - width / 2
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 22
            height: 22
            Rectangle { // the touch halo
                anchors.centerIn: parent
                width: 44
                height: 44
                radius: 22
                color: Qt.rgba(root.Theme.textPrimary.r, root.Theme.textPrimary.g, root.Theme.textPrimary.b, 0.12)
                visible: slider.pressed
            }
            Rectangle {
                anchors.fill: parent
                radius: 11
                color: root.Theme.textPrimary
            }
        }
    }
}
