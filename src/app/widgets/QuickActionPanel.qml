import QtQuick
import QtQuick.Window
import Nalvo

// The quick action panel: a translucent card above the navigation bar with
// one tile per way of adding something to the day, and the coach's hint on
// a user's first opening. A tap outside the card closes it.
Item {
    id: panel
    property int routeId
    property var state: null
    readonly property color barrierColor: Qt.rgba(0, 0, 0, 0.25)

    implicitWidth: Window.width > 0 ? Window.width : 390
    implicitHeight: Window.height > 0 ? Window.height : 844

    MouseArea {
        anchors.fill: parent
        onClicked: if (panel.state) panel.state.dismiss()
    }

    Item {
        id: card
        x: 16
        width: parent.width - 32
        height: inner.implicitHeight + 16 + 20
        y: panel.height - 102 - height
        transform: Translate { id: slide }

        MouseArea { anchors.fill: parent } // taps on the card never close it

        KitShadow {
            anchors.fill: parent
            radius: 28
            blur: 24
            offsetY: 8
            color: Qt.rgba(0, 0, 0, panel.Theme.dark ? 0.35 : 0.12)
        }
        KitFrostedFill {
            anchors.fill: parent
            radius: 28
            // Frosted glass: translucent, darker in the dark theme.
            fill: panel.Theme.dark ? Qt.rgba(0.09, 0.09, 0.11, 0.94) : Qt.rgba(1, 1, 1, 0.94)
        }

        Column {
            id: inner
            x: 14
            y: 10
            width: card.width - 28
            spacing: 12

            Rectangle { // drag handle
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36
                height: 4
                radius: 2
                color: panel.Theme.border
            }

            Rectangle { // the coach's hint
                visible: panel.state ? panel.state.showCoachHint : false
                width: parent.width
                height: visible ? hintRow.implicitHeight + 24 : 0
                radius: 18
                color: Qt.rgba(panel.Theme.accent.r, panel.Theme.accent.g, panel.Theme.accent.b, 0.12)
                Row {
                    id: hintRow
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 10
                    AssistantAvatar {
                        size: 36
                        assistant: panel.state ? panel.state.coach : null
                    }
                    Column {
                        width: parent.width - 46
                        spacing: 4
                        AppText {
                            width: parent.width
                            kind: Kit.Section
                            text: panel.state ? panel.state.coachName : ""
                        }
                        AppText {
                            width: parent.width
                            kind: Kit.Caption
                            wrapMode: Text.Wrap
                            text: panel.state ? panel.state.coachHint : ""
                        }
                    }
                }
            }

            Flow {
                id: tiles
                width: parent.width
                spacing: 10
                readonly property real tileWidth: panel.state ? panel.state.tileWidth(width) : 90

                Repeater {
                    model: panel.state ? panel.state.entries : []
                    delegate: PressableScale {
                        id: tile
                        required property var modelData
                        required property int index
                        width: tiles.tileWidth
                        height: 88
                        tapAction: function () { panel.state.activate(tile.index) }

                        Rectangle {
                            width: tile.width
                            height: tile.height
                            radius: 18
                            color: panel.Theme.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.04)

                            Item {
                                id: picture
                                anchors.horizontalCenter: parent.horizontalCenter
                                y: 10
                                width: 30
                                height: 30
                                // Cut round as the hint's avatar is: an item's clip is square.
                                CircleImage {
                                    id: image
                                    objectName: "tilePicture"
                                    anchors.fill: parent
                                    source: tile.modelData.imageAsset !== "" ? "qrc:/" + tile.modelData.imageAsset : ""
                                    visible: ready
                                }
                                KitEmoji {
                                    anchors.centerIn: parent
                                    visible: !image.ready
                                    emoji: tile.modelData.emoji
                                    size: 24
                                }
                            }
                            AppText {
                                anchors.top: picture.bottom
                                anchors.topMargin: 6
                                x: 4
                                width: parent.width - 8
                                kind: Kit.Caption
                                font.pixelSize: 12
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                color: panel.Theme.textPrimary
                                text: tile.modelData.label
                            }
                            Rectangle { // the BETA badge, top right
                                visible: tile.modelData.betaBadge
                                LayoutMirroring.enabled: false
                                anchors.right: parent.right
                                anchors.top: parent.top
                                anchors.margins: 5
                                width: beta.implicitWidth + 8
                                height: beta.implicitHeight + 2
                                radius: 6
                                color: panel.Theme.warning
                                Text {
                                    id: beta
                                    anchors.centerIn: parent
                                    text: "BETA"
                                    font.pixelSize: 8
                                    font.weight: Font.Bold
                                    color: "white"
                                }
                            }
                        }
                    }
                }
            }
        }

        // Fades in while sliding up from 8 % of its height below its place.
        ParallelAnimation {
            running: true
            NumberAnimation { target: card; property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.OutCubic }
            NumberAnimation {
                target: slide; property: "y"; from: card.height * 0.08; to: 0
                duration: 220; easing.type: Easing.OutCubic
            }
        }
    }
}
