import QtQuick
import Nalvo

// A row of options with a sliding thumb under the selected one. It holds no
// value: a tap on another option calls changeAction(value) and the caller
// binds the new `selected`. A `selected` that matches no option rests the
// thumb under the first option and shows no label as selected.
Rectangle {
    id: control
    property var options: []
    property var selected
    property var changeAction: null
    readonly property int count: options ? options.length : 0
    readonly property int selectedIndex: Kit.selectedIndex(options, selected)

    implicitWidth: 300
    // A label's line (or its emoji) with 11 above and below, inside the 4 inset.
    implicitHeight: Math.max(labelMetrics.height, emojiMetrics.implicitHeight) + 22 + 8
    color: control.Theme.surfaceRaised
    border.width: 1
    border.color: control.Theme.border
    radius: 16

    FontMetrics {
        id: labelMetrics
        font.pointSize: Kit.pointSize(13.5)
    }
    KitEmoji {
        id: emojiMetrics
        visible: false
        emoji: "🙂"
        size: 15
    }

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: 4
        readonly property real slotWidth: control.count > 0 ? width / control.count : width

        Item {
            id: thumb
            width: inner.slotWidth
            height: inner.height
            x: Kit.alignedX(Kit.slotAlignment(control.selectedIndex, control.count), inner.width, width,
                            control.LayoutMirroring.enabled)
            Behavior on x {
                NumberAnimation { duration: 280; easing.type: Easing.OutCubic }
            }
            KitShadow {
                anchors.fill: parent
                radius: 12
                blur: 6
                color: control.Theme.cardShadow
            }
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: control.Theme.surface
            }
        }

        Row {
            id: optionsRow
            anchors.fill: parent
            Repeater {
                model: control.options
                delegate: Item {
                    id: slot
                    required property var modelData
                    required property int index
                    width: inner.slotWidth
                    height: inner.height
                    SegmentLabel {
                        id: label
                        anchors.fill: parent
                        anchors.leftMargin: 4
                        anchors.rightMargin: 4
                        anchors.topMargin: 11
                        anchors.bottomMargin: 11
                        option: slot.modelData
                        selected: slot.index === control.selectedIndex
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            if (Kit.selectedIndex([slot.modelData], control.selected) === 0) return
                            Haptics.selectionClick()
                            if (control.changeAction) control.changeAction(slot.modelData.value)
                        }
                    }
                }
            }
        }
    }
}
