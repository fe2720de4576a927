import QtQuick
import QtQuick.Window
import Nalvo

// The home-screen widgets: a fixed preview of each of the five, then how to
// add them. It reads no data. Opened as a sheet by the named route
// "widgets-showcase"; a drag down or a tap outside closes it like Done, but
// without the haptic click.
Item {
    id: sheet
    objectName: "widgetsShowcaseSheet"
    property int routeId
    readonly property real maxHeight: Window.height > 0 ? Window.height : 844
    readonly property color waterBlue: "#42A5F5"
    // Screenshots: a name and a description far longer than the translations.
    property string previewLongName: ""

    implicitWidth: Window.width > 0 ? Window.width : 390
    implicitHeight: Math.min(column.implicitHeight + 24 + 24, maxHeight)

    MouseArea { anchors.fill: parent } // taps on the sheet do not dismiss it

    // Follows a downward drag; far enough closes the sheet.
    transform: Translate { y: drag.active ? Math.max(0, drag.translation.y) : 0 }
    DragHandler {
        id: drag
        target: null
        yAxis.enabled: true
        xAxis.enabled: false
        onActiveChanged: if (!active && translation.y > 120) Nav.close(sheet.routeId)
    }

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: sheet.Theme.surface
        Rectangle { // square lower corners
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.bottomMargin: 24
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        interactive: contentHeight > height
        clip: interactive
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            y: 12
            width: flick.width
            spacing: 16

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 4
                radius: 2
                color: sheet.Theme.border
            }

            Column {
                x: 20
                width: parent.width - 40
                spacing: 6
                AppText {
                    width: parent.width
                    kind: Kit.ScreenTitle
                    font.weight: Font.Black
                    text: Tr.t("widgets_sheet.title")
                    wrapMode: Text.Wrap
                }
                AppText {
                    width: parent.width
                    kind: Kit.Caption
                    text: Tr.t("widgets_sheet.sub")
                    wrapMode: Text.Wrap
                }
            }

            ListView {
                id: cards
                objectName: "widgetCards"
                width: parent.width
                height: 208
                orientation: ListView.Horizontal
                spacing: 14
                leftMargin: 20
                rightMargin: 20
                boundsBehavior: Flickable.DragAndOvershootBounds
                model: [
                    { key: "calories", preview: caloriePreview },
                    { key: "water", preview: waterPreview },
                    { key: "workout", preview: workoutPreview },
                    { key: "quicklog", preview: quickLogPreview },
                    { key: "friends", preview: friendsPreview }
                ]
                delegate: ShowcaseWidgetCard {
                    required property var modelData
                    required property int index
                    name: sheet.previewLongName !== "" && index === 0 ? sheet.previewLongName
                                                                     : Tr.t("widgets_sheet." + modelData.key + ".name")
                    description: sheet.previewLongName !== "" && index === 0 ? sheet.previewLongName + " " + sheet.previewLongName
                                                                             : Tr.t("widgets_sheet." + modelData.key + ".desc")
                    preview: modelData.preview
                }
            }

            AppText {
                x: 20
                width: parent.width - 40
                kind: Kit.Title
                text: Tr.t("widgets_sheet.how_title")
            }

            Column {
                x: 20
                width: parent.width - 40
                spacing: 12
                Repeater {
                    model: 3
                    ShowcaseHowStep {
                        required property int index
                        width: parent.width
                        number: index + 1
                        text: Tr.t("widgets_sheet.step" + (index + 1))
                    }
                }
            }

            PrimaryButton {
                objectName: "widgetsShowcaseDone"
                x: 20
                width: parent.width - 40
                label: Tr.t("widgets_sheet.done")
                pressAction: () => {
                    Haptics.selectionClick();
                    Nav.close(sheet.routeId);
                }
            }
        }
    }

    Component {
        id: caloriePreview
        Item {
            ProgressRing {
                id: ring
                anchors.centerIn: parent
                width: 76
                height: 76
                strokeWidth: 7
                value: 0.65
                color: "#4CAF50"
                trackColor: sheet.Theme.track
            }
            Column {
                anchors.centerIn: ring
                AppText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    kind: Kit.Value
                    font.pixelSize: 18
                    text: "740"
                }
                AppText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, 56)
                    kind: Kit.Caption
                    font.pixelSize: 9
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: Tr.t("widgets_sheet.kcal_left")
                }
            }
        }
    }

    Component {
        id: waterPreview
        Column {
            spacing: 10
            topPadding: 22
            KitEmoji { anchors.horizontalCenter: parent.horizontalCenter; emoji: "💧"; size: 28 }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 5
                Repeater {
                    model: 5
                    Rectangle {
                        required property int index
                        width: 9
                        height: 9
                        radius: 4.5
                        color: index < 3 ? sheet.waterBlue : "transparent"
                        border.width: index < 3 ? 0 : 1.5
                        border.color: sheet.waterBlue
                    }
                }
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 34
                height: 34
                radius: 17
                color: sheet.waterBlue
                KitIcon { anchors.centerIn: parent; name: "plus"; size: 18; color: "white" }
            }
        }
    }

    Component {
        id: workoutPreview
        Column {
            spacing: 8
            topPadding: 24
            leftPadding: 16
            rightPadding: 16
            KitEmoji { emoji: "💪"; size: 26 }
            AppText {
                width: 100
                kind: Kit.Body
                font.weight: Font.Bold
                elide: Text.ElideRight
                text: Tr.t("widgets_sheet.workout_sample")
            }
            Rectangle {
                width: 100
                height: 4
                radius: 2
                color: sheet.Theme.track
                Rectangle { width: parent.width * 0.4; height: parent.height; radius: 2; color: sheet.Theme.accent }
            }
            AppText { kind: Kit.Caption; text: "2/5" }
        }
    }

    Component {
        id: quickLogPreview
        Column {
            spacing: 12
            topPadding: 32
            KitEmoji { anchors.horizontalCenter: parent.horizontalCenter; emoji: "📸"; size: 34 }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(label.implicitWidth + 24, 112)
                height: 26
                radius: 13
                color: sheet.Theme.textPrimary
                AppText {
                    id: label
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, 88)
                    kind: Kit.Caption
                    font.weight: Font.DemiBold
                    color: sheet.Theme.surface
                    elide: Text.ElideRight
                    text: Tr.t("widgets_sheet.quicklog_sample")
                }
            }
        }
    }

    Component {
        id: friendsPreview
        Item {
            Rectangle {
                id: tile
                anchors.centerIn: parent
                width: 72
                height: 72
                radius: 18
                color: sheet.Theme.surfaceRaised
                KitEmoji { anchors.centerIn: parent; emoji: "🥗"; size: 36 }
            }
            Rectangle {
                anchors.right: tile.right
                anchors.bottom: tile.bottom
                anchors.rightMargin: -8
                anchors.bottomMargin: -8
                width: 28
                height: 28
                radius: 14
                color: sheet.Theme.surface
                border.width: 1
                border.color: sheet.Theme.border
                KitEmoji { anchors.centerIn: parent; emoji: "🔥"; size: 15 }
            }
        }
    }
}
