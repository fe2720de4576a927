import QtQuick
import Nalvo

// The personas as pages, 78 % of the width each so the neighbours show.
Column {
    id: carousel
    property PersonaListModel personas: null
    property int currentId: -1
    property int startIndex: 0
    signal choose(int id)
    // The colour the carousel stands on, which the circles' rings match.
    property color backdrop: carousel.Theme.surface
    readonly property bool arabic: Tr.lang === "ar"
    // Rows change in place only: a changed set of ids builds a new carousel.
    readonly property bool anyInView: personas !== null && personas.count > 0
    readonly property int idInView: anyInView ? personas.idAt(Math.max(0, pages.currentIndex)) : -1
    spacing: 14

    ListView {
        id: pages
        objectName: "coachPages"
        width: carousel.width
        height: 320
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        preferredHighlightBegin: (width - width * 0.78) / 2
        preferredHighlightEnd: (width + width * 0.78) / 2
        highlightMoveDuration: 260
        boundsBehavior: Flickable.StopAtBounds
        model: carousel.personas
        currentIndex: carousel.startIndex
        Component.onCompleted: positionViewAtIndex(carousel.startIndex, ListView.Center)
        onCurrentIndexChanged: Haptics.selectionClick()
        delegate: Item {
            id: stage
            required property var persona
            required property int index
            readonly property bool current: ListView.isCurrentItem
            width: pages.width * 0.78
            height: pages.height
            Column {
                anchors.centerIn: parent
                width: parent.width - 16
                spacing: 10
                scale: stage.current ? 1 : 0.86
                opacity: stage.current ? 1 : 0.55
                Behavior on scale { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
                Behavior on opacity { NumberAnimation { duration: 260 } }
                CoachCircle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    persona: stage.persona
                    inView: stage.current
                    backdrop: carousel.backdrop
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: stage.persona.nameFor(carousel.arabic)
                    font.pixelSize: 20
                    font.weight: Font.ExtraBold
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    color: carousel.Theme.textPrimary
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: stage.persona.descFor(carousel.arabic)
                    font.pointSize: Kit.pointSize(13.5)
                    maximumLineCount: 3
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    color: carousel.Theme.textSecondary
                }
            }
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6
        Repeater {
            model: carousel.personas ? carousel.personas.count : 0
            delegate: Rectangle {
                required property int index
                readonly property bool on: index === pages.currentIndex
                width: on ? 18 : 6
                height: 6
                radius: 3
                color: on ? carousel.Theme.accent : carousel.Theme.muted
                Behavior on width { NumberAnimation { duration: 220 } }
                Behavior on color { ColorAnimation { duration: 220 } }
            }
        }
    }

    Rectangle {
        id: select
        objectName: "coachSelect"
        readonly property bool isCurrent: carousel.anyInView && carousel.idInView === carousel.currentId
        x: 16
        width: carousel.width - 32
        height: 52
        radius: 16
        color: isCurrent ? Qt.rgba(carousel.Theme.accent.r, carousel.Theme.accent.g, carousel.Theme.accent.b, 0.45) : carousel.Theme.accent
        Text {
            anchors.centerIn: parent
            text: select.isCurrent ? "✓ " + Tr.t("coach.selected") : Tr.t("coach.select")
            font.pixelSize: 16
            font.weight: Font.Bold
            color: "white"
        }
        TapHandler {
            enabled: !select.isCurrent
            onTapped: if (carousel.anyInView) carousel.choose(carousel.idInView)
        }
    }
}
