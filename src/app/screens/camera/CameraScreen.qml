import QtQuick
import Nalvo

// The meal camera: live preview with its framing guide, help, the shutter and
// the gallery; the chosen picture under a veil while it uploads. The logic is
// CameraScreenState's.
Rectangle {
    id: page
    objectName: "cameraScreen"
    property int routeId
    property string mealType
    readonly property alias screenState: camState
    color: "black"

    CameraScreenState {
        id: camState
        user: UserController
        meals: MealsController
        mealType: page.mealType
        routeId: page.routeId
    }
    Component.onCompleted: camState.start()

    MouseArea { anchors.fill: parent }

    // Starting: a spinner, unless the camera cannot start.
    KitSpinner {
        objectName: "startingSpinner"
        anchors.centerIn: parent
        width: 36
        height: 36
        color: "white"
        visible: camState.isInitializing && camState.cameraError === "" && !camState.showPreview
    }

    // The live view.
    Item {
        objectName: "liveView"
        anchors.fill: parent
        visible: !camState.isInitializing && !camState.showPreview
        CameraPreview {
            anchors.fill: parent
            camera: camState.camera
            fitFromTop: true
        }
        GuidingOverlayPainter {
            objectName: "guide"
            anchors.fill: parent
        }
    }

    // A camera that cannot start: say so; the gallery still works.
    Column {
        objectName: "cameraErrorView"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -60
        width: parent.width - 64
        spacing: 16
        visible: camState.cameraError !== "" && !camState.showPreview
        KitEmoji { anchors.horizontalCenter: parent.horizontalCenter; emoji: "📷"; size: 56 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: camState.cameraError !== "" ? Tr.t(camState.cameraError) : ""
            color: "white"
            font.pixelSize: 16
        }
    }

    // Controls of the live view (also over the camera error).
    Item {
        anchors.fill: parent
        visible: !camState.showPreview && (!camState.isInitializing || camState.cameraError !== "")

        RoundCameraButton {
            objectName: "closeCamera"
            anchors.top: parent.top
            anchors.topMargin: 48
            anchors.left: parent.left
            anchors.leftMargin: 16
            icon: "close"
            tapAction: function () { Nav.close(page.routeId) }
        }
        RoundCameraButton {
            objectName: "cameraHelp"
            anchors.top: parent.top
            anchors.topMargin: 48
            anchors.right: parent.right
            anchors.rightMargin: 16
            glyph: "?"
            tapAction: function () { camState.showHelp() }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 240
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: "black" }
            }
        }

        Column {
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 32
            width: parent.width
            spacing: 24

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12
                CameraModeTile {
                    objectName: "photographTile"
                    emoji: "📸"
                    label: Tr.t("camera.photographFood")
                    selected: true
                }
                CameraModeTile {
                    objectName: "galleryTile"
                    emoji: "🖼️"
                    label: Tr.t("camera.gallery")
                    // One road at a time: a second could log the meal twice.
                    enabled: !camState.isUploading
                    tapAction: function () { camState.pickImageFromGallery() }
                }
            }

            PressableScale {
                objectName: "shutter"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 80
                height: 80
                visible: camState.cameraError === ""
                enabled: !camState.isUploading && !camState.isInitializing
                opacity: enabled ? 1 : 0.5
                tapAction: function () { camState.takePicture() }
                Rectangle {
                    anchors.fill: parent
                    radius: 40
                    color: "transparent"
                    border.color: "white"
                    border.width: 5
                    Rectangle {
                        anchors.centerIn: parent
                        width: 62
                        height: 62
                        radius: 31
                        color: "white"
                    }
                }
            }
        }
    }

    // The chosen picture while it is prepared and uploaded.
    Item {
        objectName: "uploadingPreview"
        anchors.fill: parent
        visible: camState.showPreview
        Image {
            anchors.fill: parent
            source: camState.capturedImageUrl
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
        Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.5) }
        Column {
            anchors.centerIn: parent
            spacing: 16
            KitSpinner { anchors.horizontalCenter: parent.horizontalCenter; width: 36; height: 36; color: "white" }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Tr.t("camera.uploadingImage")
                color: "white"
                font.pixelSize: 16
            }
        }
    }
}
