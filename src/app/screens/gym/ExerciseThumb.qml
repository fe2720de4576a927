import QtQuick
import Nalvo

// An exercise's picture in a rounded square; the weight-lifter emoji when
// there is none or it cannot be loaded (and, with `emojiWhileLoading`, while
// it loads).
Item {
    id: thumb
    property string source
    property bool emojiWhileLoading: false
    property real radius: 12
    implicitWidth: 52
    implicitHeight: 52

    Rectangle {
        anchors.fill: parent
        radius: thumb.radius
        color: thumb.Theme.inputFill
    }
    RoundedPicture {
        id: picture
        anchors.fill: parent
        radius: thumb.radius
        source: thumb.source
    }
    KitEmoji {
        anchors.centerIn: parent
        visible: thumb.source === "" || picture.failed || (thumb.emojiWhileLoading && !picture.ready)
        emoji: "🏋️"
        size: 22
    }
}
