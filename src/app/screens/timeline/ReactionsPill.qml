import QtQuick
import Nalvo

// The distinct emojis of a meal's reactions, each with its count when
// `showCounts`. With a tapAction it shrinks while pressed.
PressableScale {
    id: pill
    property var reactions: []
    property bool showCounts: false
    implicitWidth: row.implicitWidth + 20
    implicitHeight: 32
    Rectangle {
        width: pill.width
        height: pill.height
        radius: 16
        color: pill.Theme.surfaceRaised
        border.width: 1
        border.color: pill.Theme.border
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Repeater {
                model: pill.reactions
                delegate: Row {
                    id: entry
                    required property var modelData
                    spacing: 3
                    KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: entry.modelData.emoji; size: 16 }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: pill.showCounts
                        text: entry.modelData.count
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }
}
