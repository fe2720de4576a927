import QtQuick
import QtQuick.Controls
import Nalvo

// Step 7: the photos upload and are read while a progress display runs; then
// a verdict, a failure or the review. The close icon and the back key
// restart the flow. The logic is ProductSubmissionState's.
Rectangle {
    id: page
    objectName: "productSubmissionScreen"
    property int routeId
    property string barcode
    property string frontPhotoPath
    property string nutritionPhotoPath
    property string mealType
    readonly property alias screenState: submission
    color: "black"

    ProductSubmissionState {
        id: submission
        barcode: page.barcode
        frontPhotoPath: page.frontPhotoPath
        nutritionPhotoPath: page.nutritionPhotoPath
        mealType: page.mealType
        routeId: page.routeId
    }
    Component.onCompleted: submission.start()


    MouseArea { anchors.fill: parent }

    RoundCameraButton {
        objectName: "submissionClose"
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 16
        icon: "close"
        tapAction: function () { submission.restart() }
    }

    // Loading.
    Column {
        objectName: "loadingView"
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 24
        visible: submission.loading
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
            Rectangle {
                anchors.fill: parent
                radius: 48
                color: "transparent"
                border.width: 4
                border.color: Qt.rgba(1, 1, 1, 0.15)
            }
            KitSpinner {
                anchors.fill: parent
                color: "white"
                strokeWidth: 4
            }
            KitEmoji { anchors.centerIn: parent; emoji: "🍽️"; size: 34 }
        }
        Text {
            id: status
            objectName: "statusMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: submission.statusMessage
            color: "white"
            font.pixelSize: 18
            font.weight: Font.Bold
            Behavior on text {
                SequentialAnimation {
                    NumberAnimation { target: status; property: "opacity"; to: 0; duration: 250 }
                    PropertyAction {}
                    NumberAnimation { target: status; property: "opacity"; to: 1; duration: 250 }
                }
            }
        }
        Column {
            width: parent.width
            spacing: 8
            Rectangle {
                width: parent.width
                height: 6
                radius: 3
                color: Qt.rgba(1, 1, 1, 0.15)
                Rectangle {
                    width: parent.width * submission.progress
                    height: parent.height
                    radius: 3
                    color: "white"
                }
            }
            Text {
                objectName: "percentText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: submission.percent + "%"
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 14
            }
        }
    }

    // How it ended.
    Column {
        objectName: "endingView"
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 20
        visible: !submission.loading && submission.ending !== 0
        readonly property int ending: submission.ending
        KitEmoji {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 56
            emoji: submission.ending === 1 ? "🚫" : submission.ending === 2 ? "🖼️" : "⚠️"
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: submission.statusMessage
            color: submission.ending === 1 ? "#FF9800" : submission.ending === 2 ? "#FFC107" : "#FF5252"
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
        PressableScale {
            objectName: "endingButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            height: 52
            tapAction: function () { submission.restart() }
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: "white"
                Text {
                    anchors.centerIn: parent
                    text: Tr.t(submission.ending === 2 ? "camera.retakePhotosAction" : "camera.returnToHomePage")
                    color: "black"
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
