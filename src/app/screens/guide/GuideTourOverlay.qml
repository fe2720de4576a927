import QtQuick
import QtQuick.Shapes
import QtQuick.Window
import Nalvo

// The spotlight tour's layer over the whole app.
Item {
    id: layer
    property int entryId
    property bool pendingMeasure: true
    property real pulse: GuideDemoMath.heldT >= 0 ? GuideDemoMath.heldT : 0
    readonly property color accent: layer.Theme.accent

    GuideTourState {
        id: tour
        navigation: NavigationController
        language: LanguageController
        user: UserController
        assistants: AssistantController
        entryId: layer.entryId
        layerHeight: layer.height
    }

    opacity: 0
    Component.onCompleted: intro.start()
    NumberAnimation { id: intro; target: layer; property: "opacity"; to: 1; duration: 320 }
    NumberAnimation on pulse {
        running: GuideDemoMath.heldT < 0
        from: 0
        to: 1
        duration: 1100
        loops: Animation.Infinite
    }

    // The target is measured once the frame that shows the switch is drawn.
    Connections {
        target: tour
        function onMeasureAfterNextFrame() {
            layer.pendingMeasure = true
            if (layer.Window.window) layer.Window.window.update()
        }
    }
    Connections {
        target: layer.Window.window
        function onFrameSwapped() {
            if (!layer.pendingMeasure) return
            layer.pendingMeasure = false
            tour.measure()
        }
    }

    MouseArea { anchors.fill: parent } // the app underneath cannot be used meanwhile

    Rectangle { // no target: a soft gradient
        anchors.fill: parent
        visible: !tour.hasSpot
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 102 / 255) }
            GradientStop { position: 0.62; color: Qt.rgba(0, 0, 0, 87 / 255) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 26 / 255) }
        }
    }
    Shape { // the scrim with the cut-out
        anchors.fill: parent
        visible: tour.hasSpot
        ShapePath {
            fillRule: ShapePath.OddEvenFill
            fillColor: Qt.rgba(0, 0, 0, 179 / 255)
            strokeColor: "transparent"
            PathSvg { path: tour.hasSpot ? tour.scrim(layer.width, layer.height) : "" }
        }
    }
    Item {
        anchors.fill: parent
        visible: tour.hasSpot
        Shape { // the pulse
            anchors.fill: parent
            ShapePath {
                fillColor: "transparent"
                strokeWidth: 3
                strokeColor: Qt.rgba(layer.accent.r, layer.accent.g, layer.accent.b, (1 - layer.pulse) * 0.45)
                PathSvg { path: tour.hasSpot ? tour.ring(14 * layer.pulse) : "" }
            }
        }
        Shape { // the glow, blurred below
            id: glow
            anchors.fill: parent
            visible: false
            ShapePath {
                fillColor: "transparent"
                strokeWidth: 10
                strokeColor: Qt.rgba(layer.accent.r, layer.accent.g, layer.accent.b, 0.32)
                PathSvg { path: tour.hasSpot ? tour.ring(5) : "" }
            }
        }
        GuideGlow {
            anchors.fill: parent
            source: glow
        }
        Shape { // the outline
            anchors.fill: parent
            ShapePath {
                fillColor: "transparent"
                strokeWidth: 2.5
                strokeColor: layer.accent
                PathSvg { path: tour.hasSpot ? tour.ring(1) : "" }
            }
        }
    }

    Rectangle { // Skip, top right whatever the direction
        visible: !tour.isFinale
        LayoutMirroring.enabled: false
        anchors.top: parent.top
        anchors.topMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 12
        width: skipText.implicitWidth + 28
        height: 34
        radius: 17
        color: Qt.rgba(0, 0, 0, 0.35)
        Text { id: skipText; anchors.centerIn: parent; text: Tr.t("guide.tour.skip"); color: "white"; font.pixelSize: 14; font.weight: Font.DemiBold }
        MouseArea { anchors.fill: parent; onClicked: tour.finish(false) }
    }

    GuideTourCard { // the caption
        id: caption
        visible: !tour.isFinale
        x: 16
        width: layer.width - 32
        y: tour.captionAtTop ? 52 : layer.height - 116 - height
        Behavior on y { NumberAnimation { duration: 280; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1] } }
        Column {
            width: parent.width
            spacing: 12
            Row {
                width: parent.width
                spacing: 10
                AssistantAvatar { id: avatar; assistant: tour.coach; size: 38 }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 38 - dots.width - 20
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    text: tour.coachName
                    color: caption.Theme.textPrimary
                    font.pixelSize: 15
                    font.bold: true
                }
                Row {
                    id: dots
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Repeater {
                        model: tour.stepCount
                        delegate: Rectangle {
                            required property int index
                            height: 5
                            radius: 2.5
                            width: index === tour.step ? 16 : 5
                            color: index === tour.step ? caption.Theme.accent : caption.Theme.border
                            Behavior on width { NumberAnimation { duration: 220 } }
                            Behavior on color { ColorAnimation { duration: 220 } }
                        }
                    }
                }
            }
            Text {
                id: captionText
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: tour.caption
                color: caption.Theme.textPrimary
                font.pixelSize: 15
                lineHeight: 1.3
                onTextChanged: fadeIn.restart()
                NumberAnimation { id: fadeIn; target: captionText; property: "opacity"; from: 0; to: 1; duration: 220 }
            }
            Item {
                width: parent.width
                height: 40
                GuideTextButton {
                    visible: tour.hasBack
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.t("guide.tour.back")
                    onClicked: tour.back()
                }
                Rectangle {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: nextText.implicitWidth + 36
                    height: 40
                    radius: 20
                    color: caption.Theme.accent
                    Text { id: nextText; anchors.centerIn: parent; text: Tr.t("guide.tour.next"); color: "white"; font.pixelSize: 15; font.weight: Font.DemiBold }
                    MouseArea { anchors.fill: parent; onClicked: tour.next() }
                }
            }
        }
    }

    GuideTourCard { // the finale
        id: finale
        visible: tour.isFinale
        anchors.centerIn: parent
        width: layer.width - 48
        Column {
            width: parent.width
            spacing: 14
            AssistantAvatar { anchors.horizontalCenter: parent.horizontalCenter; assistant: tour.coach; size: 72 }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: tour.finaleGreeting
                color: finale.Theme.textPrimary
                font.pixelSize: 17
                font.bold: true
            }
            PrimaryButton {
                width: parent.width
                label: Tr.t("guide.tour.start")
                pressAction: () => tour.finish(false)
            }
            GuideTextButton {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Tr.t("guide.tour.open_guide")
                onClicked: tour.finish(true)
            }
        }
    }
}
