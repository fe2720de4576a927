import QtQuick
import QtMultimedia
import Nalvo

// A persona in the carousel: its clip, muted and once from the start each
// time it comes into view, at 1.25 times speed; the picture until the clip
// has loaded, and for good when it cannot play.
Item {
    id: circle
    property var persona: null
    property bool inView: false
    // Set once the clip has loaded; a clip that fails leaves the picture.
    property bool loaded: false
    // Set once the clip has drawn a frame: until then the picture shows, as
    // a loaded clip whose first frame has not come would leave the circle empty.
    property bool framed: false
    property real rate: 1.25
    // The colour behind the circle, which its ring must match.
    property color backdrop: circle.Theme.surface
    width: 188
    height: 188

    // A clip's player is made the first time its persona comes into view:
    // the personas out of view start nothing until then.
    property bool seen: inView
    onInViewChanged: {
        if (inView) seen = true
        playOnly()
    }
    function playOnly() {
        if (media.item) media.item.playOnly() // qmllint disable type
    }

    AssistantAvatar {
        anchors.fill: parent
        assistant: circle.persona
        size: circle.width
        sparkleSize: 80
        borderWidth: 1.5
    }

    Loader {
        id: media
        anchors.fill: parent
        active: circle.seen
        asynchronous: true
        sourceComponent: Item {
            function playOnly() {
                player.pause()
                player.position = 0
                if (!circle.inView || !circle.loaded) return
                player.playbackRate = circle.rate
                player.play()
            }
            MediaPlayer {
                id: player
                source: circle.persona ? Onb.asset("pics/assistants_videos/" + circle.persona.id + ".mp4") : ""
                videoOutput: video
                loops: 1 // no audio output: the clip plays muted
                playbackRate: circle.rate
                onMediaStatusChanged: {
                    if (circle.loaded || (mediaStatus !== MediaPlayer.LoadedMedia && mediaStatus !== MediaPlayer.BufferedMedia)) return
                    circle.loaded = true
                    circle.playOnly()
                }
                onErrorOccurred: {
                    circle.loaded = false
                    circle.framed = false
                }
            }
            VideoOutput {
                id: video
                anchors.fill: parent
                visible: circle.framed
                fillMode: VideoOutput.PreserveAspectCrop
            }
            Connections {
                target: video.videoSink
                function onVideoFrameChanged() { if (circle.loaded) circle.framed = true }
            }
        }
    }
    // Cuts the square clip to the circle: a ring in the sheet's colour over
    // its corners, and the persona's outline.
    Rectangle {
        visible: circle.framed
        anchors.centerIn: parent
        width: parent.width + 84
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 42
        border.color: circle.backdrop
    }
    Rectangle {
        visible: circle.framed
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 1.5
        border.color: circle.Theme.border
    }
}
