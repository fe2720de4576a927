import QtQuick
import Nalvo

// An example screen of the product photo flow: which step, what to photograph,
// a good and a bad example, and the button that opens the camera.
Rectangle {
    id: page
    property int routeId
    property bool nutrition: false
    property string barcode
    property string mealType
    property string frontPhotoPath
    color: "black"

    MouseArea { anchors.fill: parent }

    RoundCameraButton {
        id: backButton
        objectName: "examplesBack"
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.leftMargin: 16
        icon: "back"
        tapAction: function () { Nav.close(page.routeId) }
    }

    Flickable {
        anchors.top: backButton.bottom
        anchors.topMargin: 8
        anchors.bottom: readyButton.top
        anchors.bottomMargin: 12
        width: parent.width
        contentHeight: body.implicitHeight + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            x: 20
            width: parent.width - 40
            spacing: 16
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                Repeater {
                    model: 2
                    delegate: Rectangle {
                        required property int index
                        width: 28
                        height: 4
                        radius: 2
                        color: (index === 1) === page.nutrition ? "white" : Qt.rgba(1, 1, 1, 0.3)
                    }
                }
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 80
                height: 80
                radius: 40
                color: Qt.rgba(1, 1, 1, 0.12)
                KitEmoji { anchors.centerIn: parent; emoji: page.nutrition ? "📊" : "📷"; size: 36 }
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: Tr.t(page.nutrition ? "camera.nutritionTablePhoto" : "camera.productFrontPhoto")
                color: "white"
                font.pixelSize: 22
                font.weight: Font.Bold
            }
            Rectangle {
                width: parent.width
                height: hint.implicitHeight + (page.nutrition ? 0 : 24)
                radius: 12
                color: page.nutrition ? "transparent" : Qt.rgba(1, 1, 1, 0.1)
                Text {
                    id: hint
                    anchors.centerIn: parent
                    width: parent.width - (page.nutrition ? 0 : 24)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: Tr.t(page.nutrition ? "camera.takeNutritionTablePhotoClearly" : "camera.preferEnglishFront")
                    color: Qt.rgba(1, 1, 1, 0.8)
                    font.pixelSize: 14
                }
            }
            Rectangle {
                width: parent.width
                height: tipText.implicitHeight + 24
                radius: 12
                color: Qt.rgba(1, 0.76, 0.03, 0.12)
                Row {
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 8
                    KitEmoji { emoji: "💡"; size: 16 }
                    Text {
                        id: tipText
                        width: parent.width - 24
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t(page.nutrition ? "camera.tipEnsureNumbersClear" : "camera.tipWellLitAndClearName")
                        color: "#FFC107"
                        font.pixelSize: 13
                    }
                }
            }
            Row {
                width: parent.width
                spacing: 12
                Repeater {
                    model: [
                        { good: true, source: page.nutrition ? "qrc:/pics/backright.png" : "qrc:/pics/frontright.png" },
                        { good: false, source: page.nutrition ? "qrc:/pics/backwrong.png" : "qrc:/pics/frontwrong.png" }
                    ]
                    delegate: Column {
                        id: example
                        required property var modelData
                        width: (body.width - 12) / 2
                        spacing: 6
                        Rectangle {
                            width: parent.width
                            height: 160
                            radius: 12
                            color: "transparent"
                            border.width: 2
                            border.color: example.modelData.good ? "#4CAF50" : "#F44336"
                            clip: true
                            Image {
                                anchors.fill: parent
                                anchors.margins: 2
                                fillMode: Image.PreserveAspectCrop
                                source: example.modelData.source
                            }
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: Tr.t(example.modelData.good ? "camera.goodPhotoLabel" : "camera.badPhotoLabel")
                            color: example.modelData.good ? "#4CAF50" : "#F44336"
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }
        }
    }

    PressableScale {
        id: readyButton
        objectName: "readyToTakePhoto"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 32
        height: 54
        tapAction: function () {
            if (page.nutrition) ProductFlow.nutritionCamera(page.barcode, page.frontPhotoPath, page.mealType)
            else ProductFlow.frontCamera(page.barcode, page.mealType)
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: "white"
            Text {
                anchors.centerIn: parent
                text: Tr.t("camera.readyToTakePhoto")
                color: "black"
                font.pixelSize: 16
                font.weight: Font.Bold
            }
        }
    }
}
