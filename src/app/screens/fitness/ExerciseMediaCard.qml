import QtQuick
import QtMultimedia
import Nalvo

// An exercise's picture; with a clip, a play button over it opens the clip
// in a sheet. The clip loads as soon as the card shows, pauses whenever the
// sheet closes and goes on from there the next time.
Item {
    id: card
    property var exercise
    property real cardHeight: 200
    readonly property string imgLink: exercise ? exercise.imgLink : ""

    implicitWidth: 390
    implicitHeight: imgLink === "" ? 0 : cardHeight
    visible: imgLink !== ""

    ExerciseMediaState {
        id: media
        videoLink: card.exercise ? card.exercise.videoLink : ""
        onVideoClosed: player.pause()
    }

    MediaPlayer {
        id: player
        source: media.videoUrl
        loops: 1
        audioOutput: AudioOutput {}
        readonly property bool ready: mediaStatus === MediaPlayer.LoadedMedia || mediaStatus === MediaPlayer.BufferedMedia
                                      || mediaStatus === MediaPlayer.BufferingMedia || mediaStatus === MediaPlayer.StalledMedia
                                      || mediaStatus === MediaPlayer.EndOfMedia
    }

    KitShadow {
        anchors.fill: parent
        radius: 20
        blur: 14
        color: card.Theme.cardShadow
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: card.Theme.inputFill
    }
    RoundedPicture {
        anchors.fill: parent
        radius: 20
        source: card.imgLink
    }

    // The play overlay.
    Item {
        anchors.fill: parent
        visible: media.hasVideo
        Rectangle {
            anchors.fill: parent
            radius: 20
            gradient: Gradient {
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.4) }
            }
        }
        Rectangle {
            anchors.centerIn: parent
            width: 64
            height: 64
            radius: 32
            color: "white"
            KitIcon {
                anchors.centerIn: parent
                anchors.horizontalCenterOffset: 2
                name: "play"
                size: 30
                strokeWidth: 4
                color: card.Theme.accent
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: if (media.openVideo(player, player.ready)) player.play()
        }
    }
}
