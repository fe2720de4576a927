import QtQuick
import Nalvo

// The live picture of the product photo screens, cropped to fill: pinch to
// zoom, tap to focus and expose there, with a zoom chip and a focus ring.
// The camera stays the screen's (`controller`).
Item {
    id: preview
    objectName: "adjustableCameraPreview"
    property var controller: null
    readonly property alias previewState: previewState
    clip: true

    AdjustableCameraPreviewState {
        id: previewState
        controller: preview.controller
    }

    CameraPreview {
        anchors.fill: parent
        camera: preview.controller
    }

    PinchArea {
        anchors.fill: parent
        onPinchStarted: previewState._handleScaleStart()
        onPinchUpdated: (pinch) => previewState._handleScaleUpdate(pinch.pointCount, pinch.scale)
        onPinchFinished: previewState._handleScaleEnd()
        MouseArea {
            objectName: "focusTapArea"
            anchors.fill: parent
            onClicked: (mouse) => previewState._handleTapUp(Qt.point(mouse.x, mouse.y), Qt.size(preview.width, preview.height))
        }
    }

    // The focus ring: 72 points round the tap, shrinking into place.
    Rectangle {
        id: ring
        objectName: "focusRing"
        visible: previewState.focusVisible
        x: previewState.focusPoint.x - 36
        y: previewState.focusPoint.y - 36
        width: 72
        height: 72
        radius: 36
        color: "transparent"
        border.width: 2
        border.color: Qt.rgba(1, 1, 1, 0.9)
        Rectangle {
            anchors.fill: parent
            anchors.margins: -4
            radius: width / 2
            color: "transparent"
            border.width: 4
            border.color: Qt.rgba(0, 0, 0, 0.12)
            z: -1
        }
        NumberAnimation on scale {
            id: ringAnimation
            from: 1.35
            to: 1.0
            duration: 180
            easing.type: Easing.OutCubic
        }
        Connections {
            target: previewState
            function onFocusChanged() { if (previewState.focusVisible) ringAnimation.restart() }
        }
    }

    // The zoom chip, 12 points below the top.
    Rectangle {
        objectName: "zoomChip"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        width: chipText.implicitWidth + 20
        height: 28
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.55)
        opacity: previewState.showZoomChip ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
        Text {
            id: chipText
            anchors.centerIn: parent
            text: previewState.zoomText
            color: "white"
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
    }
}
