import QtQuick
import Nalvo

// A camera step of the product photo flow: the live picture with its tips,
// torch and shutter, then the review of the photo just taken. The logic is
// ProductPhotoCameraState's.
Rectangle {
    id: page
    property int routeId
    property bool nutrition: false
    property string barcode
    property string mealType
    property string frontPhotoPath
    readonly property alias screenState: camState
    color: "black"

    ProductPhotoCameraState {
        id: camState
        nutrition: page.nutrition
        barcode: page.barcode
        mealType: page.mealType
        frontPhotoPath: page.frontPhotoPath
        routeId: page.routeId
    }
    Component.onCompleted: camState.start()

    MouseArea { anchors.fill: parent }

    readonly property bool reviewing: camState.capturedImagePath !== ""

    // Top bar.
    Item {
        id: topBar
        width: parent.width
        height: 64
        RoundCameraButton {
            objectName: "cameraBack"
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 16
            icon: "back"
            tapAction: function () {
                if (page.reviewing) camState.retake()
                else Nav.close(page.routeId)
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: 20
            visible: page.nutrition && !page.reviewing
            text: Tr.t("camera.stepTwoOfTwo")
            color: "white"
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
    }

    // Live view.
    Item {
        objectName: "liveView"
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: !page.reviewing

        Column {
            id: header
            x: 20
            width: parent.width - 40
            spacing: 8
            Rectangle {
                visible: page.nutrition
                width: chipRow.implicitWidth + 20
                height: 28
                radius: 14
                color: Qt.rgba(1, 1, 1, 0.15)
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 6
                    KitIcon { anchors.verticalCenter: parent.verticalCenter; name: "info"; size: 14; color: "white" }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Tr.t("camera.secondPhoto")
                        color: "white"
                        font.pixelSize: 12
                    }
                }
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                text: Tr.t(page.nutrition ? "camera.photographNutritionTable" : "camera.takeProductFrontPhotoTitle")
                color: "white"
                font.pixelSize: 20
                font.weight: Font.Bold
            }
            Text {
                objectName: "tipText"
                width: parent.width
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                text: Tr.t(camState.tipKey)
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 14
                opacity: camState.tipShown ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 1000; easing.type: Easing.InOutQuad } }
            }
        }

        Item {
            id: previewArea
            anchors.top: header.bottom
            anchors.topMargin: 16
            anchors.bottom: controls.top
            anchors.bottomMargin: 16
            x: 16
            width: parent.width - 32
            Rectangle {
                anchors.fill: parent
                radius: 20
                color: "#111111"
            }
            KitSpinner {
                anchors.centerIn: parent
                width: 36
                height: 36
                color: "white"
                visible: !camState.isCameraInitialized && camState.startFailure === ""
            }
            Text {
                objectName: "cameraStartFailure"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: camState.startFailure !== ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: camState.startFailure !== "" ? Tr.t(camState.startFailure) : ""
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 15
            }
            AdjustableCameraPreview {
                id: preview
                anchors.fill: parent
                visible: camState.isCameraInitialized
                controller: camState.isCameraInitialized ? camState.camera : null
            }
            // Rounded corners over the picture.
            Rectangle {
                anchors.fill: parent
                anchors.margins: -10
                radius: 30
                color: "transparent"
                border.width: 10
                border.color: "black"
            }
        }

        Item {
            id: controls
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 28
            width: parent.width
            height: 72
            RoundCameraButton {
                objectName: "torchButton"
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: 40
                glyph: camState.isFlashOn ? "⚡" : "ϟ"
                opacity: camState.isFlashOn ? 1 : 0.7
                tapAction: function () { camState.toggleFlash() }
            }
            PressableScale {
                objectName: "shutter"
                anchors.centerIn: parent
                width: 72
                height: 72
                tapAction: function () { camState.takePicture() }
                Rectangle {
                    anchors.fill: parent
                    radius: 36
                    color: "transparent"
                    border.color: "white"
                    border.width: 4
                    Rectangle {
                        anchors.centerIn: parent
                        width: 56
                        height: 56
                        radius: 28
                        color: "white"
                    }
                }
            }
        }
    }

    // Review of the photo just taken.
    Item {
        objectName: "reviewView"
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: page.reviewing
        Column {
            id: reviewHeader
            x: 20
            width: parent.width - 40
            spacing: 6
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("camera.reviewPhoto")
                color: "white"
                font.pixelSize: 20
                font.weight: Font.Bold
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                text: Tr.t(page.nutrition ? "camera.ensureAllNumbersClear" : "camera.ensurePhotoClearNoBlur")
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 14
            }
        }
        Rectangle {
            anchors.top: reviewHeader.bottom
            anchors.topMargin: 16
            anchors.bottom: reviewButtons.top
            anchors.bottomMargin: 16
            x: 16
            width: parent.width - 32
            radius: 20
            color: "#111111"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.25)
            Image {
                anchors.fill: parent
                anchors.margins: 8
                fillMode: Image.PreserveAspectFit
                source: camState.capturedImageUrl
            }
        }
        Row {
            id: reviewButtons
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 28
            x: 16
            width: parent.width - 32
            spacing: 12
            PressableScale {
                objectName: "retakePhoto"
                width: (parent.width - 12) / 2
                height: 52
                tapAction: function () { camState.retake() }
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: "transparent"
                    border.width: 1.5
                    border.color: "white"
                    Text {
                        anchors.centerIn: parent
                        text: Tr.t("camera.retakePhotos")
                        color: "white"
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                }
            }
            PressableScale {
                objectName: "usePhoto"
                width: (parent.width - 12) / 2
                height: 52
                tapAction: function () { camState.usePhoto() }
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: "white"
                    Text {
                        anchors.centerIn: parent
                        text: Tr.t("camera.usePhoto")
                        color: "black"
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }
}
