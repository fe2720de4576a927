import QtQuick
import Nalvo

// Step 8: what the service read, beside the photos. Confirm, or retake (a
// restart); the back key restarts too. The logic is ProductReviewState's.
Rectangle {
    id: page
    objectName: "productReviewScreen"
    property int routeId
    property string barcode
    property var productData: ({})
    property var photoLinks: ({})
    property string mealType
    readonly property alias screenState: review
    color: Theme.background

    ProductReviewState {
        id: review
        barcode: page.barcode
        productData: page.productData
        photoLinks: page.photoLinks
        mealType: page.mealType
        routeId: page.routeId
    }


    // Swipes stop here: no swipe-back.
    MouseArea { anchors.fill: parent; preventStealing: true }

    Item {
        id: bar
        width: parent.width
        height: 58
        CircleIconButton {
            objectName: "reviewClose"
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 16
            icon: "close"
            tapAction: function () { review.restart() }
        }
        AppText {
            anchors.centerIn: parent
            kind: Kit.Section
            text: Tr.t("camera.reviewProduct")
        }
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: bottom.top
        width: parent.width
        contentHeight: body.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: body
            x: 16
            y: 8
            width: parent.width - 32
            spacing: 16
            Row {
                width: parent.width
                spacing: 12
                Repeater {
                    model: [
                        { link: review.frontLink, caption: "camera.productPhoto" },
                        { link: review.nutritionLink, caption: "camera.nutritionFactsTable" }
                    ]
                    delegate: Column {
                        id: photo
                        required property var modelData
                        width: (body.width - 12) / 2
                        spacing: 6
                        Rectangle {
                            width: parent.width
                            height: width
                            radius: 16
                            color: page.Theme.surfaceRaised
                            clip: true
                            Image {
                                id: picture
                                anchors.fill: parent
                                fillMode: Image.PreserveAspectCrop
                                source: photo.modelData.link
                            }
                            KitSpinner {
                                anchors.centerIn: parent
                                width: 28
                                height: 28
                                visible: picture.status === Image.Loading
                            }
                        }
                        AppText {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            kind: Kit.Caption
                            text: Tr.t(photo.modelData.caption)
                        }
                    }
                }
            }
            AppText {
                objectName: "reviewName"
                width: parent.width
                kind: Kit.Title
                wrapMode: Text.Wrap
                text: review.productName
            }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: [review.servingSizeChip, review.servingsChip]
                    delegate: Rectangle {
                        id: chip
                        required property string modelData
                        width: chipText.implicitWidth + 20
                        height: 30
                        radius: 15
                        color: page.Theme.surfaceRaised
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            text: chip.modelData
                            color: page.Theme.textPrimary
                            font.pixelSize: 12
                        }
                    }
                }
            }
            ProductNutritionCard {
                width: parent.width
                perServing: review.perServing
                totals: review.packageTotals
            }
        }
    }

    Column {
        id: bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        x: 16
        width: parent.width - 32
        spacing: 10
        PrimaryButton {
            objectName: "confirmAndAdd"
            label: Tr.t("camera.confirmAndAddProduct")
            pressAction: function () { review.confirm() }
        }
        PressableScale {
            objectName: "reviewRetake"
            width: parent.width
            height: 50
            tapAction: function () { review.restart() }
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: "transparent"
                border.width: 1.5
                border.color: page.Theme.textPrimary
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: "📷"; size: 16 }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Tr.t("camera.retakePhotos")
                        color: page.Theme.textPrimary
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }
}
