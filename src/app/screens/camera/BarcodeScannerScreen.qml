import QtQuick
import QtQuick.Controls
import Nalvo

// The barcode scanner: the live preview with its frame and hint, the
// processing layer while a code is handled, and without a camera a typed
// code or a picture instead. The logic is BarcodeScannerScreenState's.
Rectangle {
    id: page
    objectName: "barcodeScannerScreen"
    property int routeId
    property string mealType
    color: "black"

    BarcodeScannerScreenState {
        id: scanner
        user: UserController
        meals: MealsController
        settings: SettingsController
        theme: ThemeController
        mealType: page.mealType
        routeId: page.routeId
    }
    Component.onCompleted: scanner.start()

    MouseArea { anchors.fill: parent }

    Item {
        id: appBar
        width: parent.width
        height: 56
        z: 2
        CircleIconButton {
            objectName: "scannerBack"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            tapAction: function () { Nav.close(page.routeId) }
        }
        Text {
            anchors.centerIn: parent
            text: Tr.t("camera.scanBarcode")
            color: "white"
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
    }

    // The live preview and its guide.
    Item {
        id: previewArea
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: scanner.cameraAvailable
        clip: true

        CameraPreview {
            anchors.fill: parent
            camera: scanner.camera
        }

        Rectangle {
            id: guide
            anchors.centerIn: parent
            width: 250
            height: 250
            radius: 12
            color: "transparent"
            border.color: "white"
            border.width: 2
            Repeater {
                model: 4
                // Solid marks whose outer corner only is rounded.
                delegate: Item {
                    id: mark
                    required property int index
                    readonly property bool atRight: index % 2 === 1
                    readonly property bool atBottom: index >= 2
                    width: 20
                    height: 20
                    x: atRight ? guide.width - width : 0
                    y: atBottom ? guide.height - height : 0
                    Rectangle { anchors.fill: parent; radius: 12; color: "white" }
                    Rectangle { x: mark.atRight ? 0 : 10; width: 10; height: 20; color: "white" }
                    Rectangle { y: mark.atBottom ? 0 : 10; width: 20; height: 10; color: "white" }
                }
            }
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 100
            width: hint.implicitWidth + 32
            height: hint.implicitHeight + 16
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.7)
            Text {
                id: hint
                anchors.centerIn: parent
                text: Tr.t("camera.placeBarcodeInFrame")
                color: "white"
                font.pixelSize: 14
            }
        }
    }

    // No camera: type the code or choose a picture of it.
    Column {
        objectName: "noCameraView"
        anchors.top: appBar.bottom
        anchors.topMargin: 48
        x: 24
        width: parent.width - 48
        spacing: 16
        visible: !scanner.cameraAvailable

        KitEmoji { anchors.horizontalCenter: parent.horizontalCenter; emoji: "📷"; size: 56 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Tr.t("camera.noCamera")
            color: "white"
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Tr.t("camera.noCameraHint")
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 14
        }
        TextField {
            id: typedCode
            objectName: "typedCode"
            width: parent.width
            height: 52
            placeholderText: Tr.t("camera.typeBarcode")
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.5)
            color: "white"
            font.pixelSize: 18
            horizontalAlignment: Text.AlignHCenter
            inputMethodHints: Qt.ImhDigitsOnly
            background: Rectangle { radius: 14; color: Qt.rgba(1, 1, 1, 0.12) }
            onAccepted: scanner.submitTypedCode(text)
        }
        PressableScale {
            id: lookUp
            objectName: "lookUpButton"
            readonly property bool ready: typedCode.text.trim() !== ""
            width: parent.width
            height: 52
            tapAction: ready ? function () { scanner.submitTypedCode(typedCode.text) } : null
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: "white"
                opacity: lookUp.ready ? 1 : 0.4
                Text {
                    anchors.centerIn: parent
                    text: Tr.t("camera.lookUp")
                    color: "black"
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
            }
        }
        PressableScale {
            objectName: "choosePicture"
            width: parent.width
            height: 52
            tapAction: function () { scanner.pickPicture() }
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: "transparent"
                border.color: Qt.rgba(1, 1, 1, 0.5)
                border.width: 1
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: "🖼️"; size: 18 }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Tr.t("camera.choosePicture")
                        color: "white"
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }

    // While a code is handled.
    Rectangle {
        objectName: "processingLayer"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: scanner.processing
        color: Qt.rgba(0, 0, 0, 0.5)
        MouseArea { anchors.fill: parent }
        Column {
            anchors.centerIn: parent
            spacing: 16
            KitSpinner { anchors.horizontalCenter: parent.horizontalCenter; width: 36; height: 36; color: "white" }
            Text {
                text: Tr.t("camera.processingBarcode")
                color: "white"
                font.pixelSize: 16
            }
        }
    }
}
