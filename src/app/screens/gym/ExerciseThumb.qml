import QtQuick
import Nalvo

// An exercise's picture in a rounded square; the weight-lifter emoji when
// there is none or it cannot be loaded (and, with `emojiWhileLoading`, while
// it loads). The picture and the emoji are made only while they show.
Item {
    id: thumb
    property string source
    property bool emojiWhileLoading: false
    property real radius: 12
    readonly property RoundedPicture picture: pictureLoader.item as RoundedPicture
    implicitWidth: 52
    implicitHeight: 52

    Rectangle {
        anchors.fill: parent
        radius: thumb.radius
        color: thumb.Theme.inputFill
    }
    Loader {
        id: pictureLoader
        anchors.fill: parent
        active: thumb.source !== ""
        sourceComponent: RoundedPicture {
            radius: thumb.radius
            source: thumb.source
        }
    }
    Loader {
        anchors.centerIn: parent
        active: thumb.source === "" || (thumb.picture !== null && thumb.picture.failed)
                || (thumb.emojiWhileLoading && !(thumb.picture !== null && thumb.picture.ready))
        sourceComponent: KitEmoji {
            emoji: "🏋️"
            size: 22
        }
    }
}
