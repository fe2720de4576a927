import QtQuick
import Nalvo

// How to photograph food: a good and a bad example and three tips.
MealSheetFrame {
    id: sheet
    objectName: "cameraHelpSheet"
    property int routeId

    Item {
        width: parent.width
        height: 36
        Text {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.right: closeButton.left
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("camera.howToPhotoFood")
            font.pixelSize: 20
            font.weight: Font.Bold
            color: sheet.Theme.textPrimary
            elide: Text.ElideRight
        }
        PressableScale {
            id: closeButton
            objectName: "closeHelp"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            tapAction: function () { Nav.close(sheet.routeId) }
            KitIcon { anchors.centerIn: parent; name: "close"; size: 18; color: sheet.Theme.textPrimary }
        }
    }

    Row {
        width: parent.width
        spacing: 12
        Repeater {
            model: [
                { image: "qrc:/pics/correct.png", label: "camera.correct", good: true },
                { image: "qrc:/pics/bad.png", label: "camera.incorrect", good: false }
            ]
            delegate: Column {
                id: example
                required property var modelData
                width: (sheet.width - 40 - 12) / 2
                spacing: 8
                Item {
                    width: parent.width
                    height: width * 1.25
                    Image {
                        anchors.fill: parent
                        source: example.modelData.image
                        fillMode: Image.PreserveAspectCrop
                        sourceSize.width: 360
                    }
                    Rectangle {
                        anchors.top: parent.top
                        anchors.right: parent.right
                        anchors.margins: 8
                        width: 28
                        height: 28
                        radius: 14
                        color: example.modelData.good ? "#4CAF50" : "#F44336"
                        KitIcon {
                            anchors.centerIn: parent
                            name: example.modelData.good ? "check" : "close"
                            size: 16
                            color: "white"
                        }
                    }
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Tr.t(example.modelData.label)
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: example.modelData.good ? "#2E7D32" : "#C62828"
                }
            }
        }
    }

    Text {
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        text: Tr.t("camera.generalTips")
        font.pixelSize: 16
        font.weight: Font.Bold
        color: sheet.Theme.textPrimary
    }
    Repeater {
        model: ["camera.tipCenterFood", "camera.tipKeepPhoneStill", "camera.tipDontShootUnclearAngle"]
        delegate: Text {
            required property string modelData
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            text: Tr.t(modelData)
            font.pixelSize: 14
            color: sheet.Theme.textSecondary
        }
    }
    PrimaryButton {
        objectName: "startPhotoCapture"
        width: parent.width
        label: Tr.t("camera.startPhotoCapture")
        pressAction: function () { Nav.close(sheet.routeId) }
    }
}
