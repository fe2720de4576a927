import QtQuick
import Nalvo

// The home screen's meals / workouts / health switch: a framed row of three
// segments with a thumb that slides under the selected one.
Rectangle {
    id: control
    property int selected: 0
    property var changeAction: null
    readonly property var segments: [
        { value: 0, emoji: "🍽️", titleKey: "home.tabMeals", subtitleKey: "home.tabMealsSubtitle" },
        { value: 1, emoji: "💪", titleKey: "home.tabWorkouts", subtitleKey: "home.tabWorkoutsSubtitle" },
        { value: 2, emoji: "📊", titleKey: "home.tabHealth", subtitleKey: "home.tabHealthSubtitle" }
    ]

    implicitHeight: 78
    radius: 18
    color: control.Theme.surfaceRaised
    border.width: 1
    border.color: control.Theme.border

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: 4
        readonly property real slotWidth: width / 3

        Item {
            id: thumb
            width: inner.slotWidth
            height: inner.height
            x: Kit.alignedX(Kit.slotAlignment(Math.max(0, Math.min(2, control.selected)), 3), inner.width, width,
                            control.LayoutMirroring.enabled)
            Behavior on x { NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }
            KitShadow {
                anchors.fill: parent
                radius: 14
                blur: 6
                color: control.Theme.cardShadow
            }
            Rectangle {
                anchors.fill: parent
                radius: 14
                color: control.Theme.surface
            }
        }

        Row {
            anchors.fill: parent
            Repeater {
                model: control.segments
                delegate: Item {
                    id: slot
                    required property var modelData
                    readonly property bool isSelected: modelData.value === control.selected
                    width: inner.slotWidth
                    height: inner.height
                    Column {
                        anchors.centerIn: parent
                        width: parent.width - 8
                        spacing: 1
                        KitEmoji {
                            anchors.horizontalCenter: parent.horizontalCenter
                            emoji: slot.modelData.emoji
                            size: slot.isSelected ? 22 : 20
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: Tr.t(slot.modelData.titleKey)
                            font.pixelSize: 14
                            font.weight: slot.isSelected ? Font.Bold : Font.DemiBold
                            color: slot.isSelected ? control.Theme.textPrimary : control.Theme.textSecondary
                            elide: Text.ElideRight
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: Tr.t(slot.modelData.subtitleKey)
                            font.pixelSize: 11
                            color: control.Theme.textSecondary
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: if (control.changeAction) control.changeAction(slot.modelData.value)
                    }
                }
            }
        }
    }
}
