import QtQuick
import Nalvo

// The pick page's carousel: the shown persona's circle, the segments and
// its description.
Column {
    id: carousel
    property var personas: []
    property int startIndex: 0
    property bool arabic: false
    signal selected(var persona)
    property int selectedIndex: startIndex
    readonly property var persona: personas.length > selectedIndex ? personas[selectedIndex] : null
    spacing: 22

    CoachPickState { id: rules; assistants: AssistantController; user: UserController }
    topPadding: 12

    function select(index) {
        if (index === carousel.selectedIndex) return
        Haptics.lightImpact()
        carousel.selectedIndex = index
        carousel.selected(carousel.personas[index])
    }
    // The button names the persona on show from the start.
    Component.onCompleted: if (personas.length > 0) carousel.selected(personas[carousel.selectedIndex])

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 200
        height: 200
        Repeater {
            model: carousel.personas
            CoachCircle {
                required property var modelData
                required property int index
                width: 200
                height: 200
                rate: 1.5
                backdrop: ThemeController.lightTheme.pageBackground
                persona: modelData
                inView: index === carousel.selectedIndex
                opacity: inView ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 320; easing.type: inView ? Easing.OutCubic : Easing.InCubic } }
            }
        }
    }

    // One segment per persona.
    Item {
        width: carousel.width
        height: 76
        KitShadow { anchors.fill: box; radius: 16 }
        Rectangle {
            id: box
            anchors.fill: parent
            radius: 16
            color: carousel.Theme.surface
            border.width: 1
            border.color: carousel.Theme.border
        }
        Rectangle {
            // The sliding mark under the selected segment.
            y: 4
            height: parent.height - 8
            width: (parent.width - 8) / Math.max(1, carousel.personas.length)
            x: 4 + width * (carousel.arabic ? carousel.personas.length - 1 - carousel.selectedIndex : carousel.selectedIndex)
            radius: 12
            color: Qt.rgba(carousel.Theme.accent.r, carousel.Theme.accent.g, carousel.Theme.accent.b, 0.12)
            Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
        }
        Row {
            x: 4
            width: parent.width - 8
            height: parent.height
            Repeater {
                model: carousel.personas
                PressableScale {
                    id: segment
                    required property var modelData
                    required property int index
                    objectName: "coachSegment" + index
                    readonly property bool chosen: index === carousel.selectedIndex
                    width: (carousel.width - 8) / Math.max(1, carousel.personas.length)
                    height: 76
                    tapAction: function () { carousel.select(segment.index) }
                    Column {
                        anchors.centerIn: parent
                        width: parent.width - 8
                        spacing: 4
                        AssistantAvatar {
                            anchors.horizontalCenter: parent.horizontalCenter
                            assistant: segment.modelData
                            size: segment.chosen ? 30 : 26
                            Behavior on size { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: segment.modelData.nameFor(carousel.arabic)
                            font.pixelSize: 13
                            font.weight: segment.chosen ? Font.Bold : Font.DemiBold
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: segment.chosen ? carousel.Theme.textPrimary : carousel.Theme.textSecondary
                        }
                    }
                }
            }
        }
    }

    Text {
        id: description
        objectName: "coachDescription"
        width: carousel.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: carousel.persona ? rules.coachDesc(carousel.persona, carousel.arabic) : ""
        font.pixelSize: 16
        font.weight: Font.Medium
        lineHeight: 1.55
        color: carousel.Theme.textPrimary
        onTextChanged: { swap.restart() }
        transform: Translate { id: lift; y: 0 }
        ParallelAnimation {
            id: swap
            NumberAnimation { target: description; property: "opacity"; from: 0; to: 1; duration: 240 }
            NumberAnimation { target: lift; property: "y"; from: description.height * 0.06; to: 0; duration: 240 }
        }
    }
}
