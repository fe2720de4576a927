import QtQuick
import Nalvo

// The two photos the flow needs. Every way out goes home or forward; the
// back key goes home too.
NalvoPageScaffold {
    id: page
    objectName: "productPhotoInstructionsScreen"
    property string barcode
    property string mealType
    title: ""
    backAction: function () { ProductFlow.home() }
    bottomView: PrimaryButton {
        objectName: "startPhotoCapture"
        label: Tr.t("camera.letsStartPhotoCapture")
        pressAction: function () { ProductFlow.startPhotoCapture(page.routeId, page.barcode, page.mealType) }
    }


    Column {
        width: parent.width
        spacing: 12
        AppText {
            width: parent.width
            kind: Kit.Title
            wrapMode: Text.Wrap
            text: Tr.t("camera.needTwoPhotos")
        }
        AppText {
            width: parent.width
            kind: Kit.Body
            color: page.Theme.textSecondary
            wrapMode: Text.Wrap
            text: Tr.t("camera.needTwoPhotosDescription")
        }
        Repeater {
            model: [
                { icon: "📷", title: "camera.productFrontPhoto", detail: "camera.frontPhotoDescription" },
                { icon: "📊", title: "camera.nutritionTablePhoto", detail: "camera.nutritionPhotoDescription" }
            ]
            delegate: AppCard {
                id: requirement
                required property var modelData
                width: parent.width
                Row {
                    width: parent.width
                    spacing: 12
                    Rectangle {
                        width: 44
                        height: 44
                        radius: 22
                        color: page.Theme.surfaceRaised
                        KitEmoji { anchors.centerIn: parent; emoji: requirement.modelData.icon; size: 22 }
                    }
                    Column {
                        width: parent.width - 56
                        spacing: 2
                        AppText {
                            width: parent.width
                            kind: Kit.Body
                            font.weight: Font.Bold
                            wrapMode: Text.Wrap
                            text: Tr.t(requirement.modelData.title)
                        }
                        AppText {
                            width: parent.width
                            kind: Kit.Caption
                            wrapMode: Text.Wrap
                            text: Tr.t(requirement.modelData.detail)
                        }
                    }
                }
            }
        }
        Rectangle {
            width: parent.width
            height: tip.implicitHeight + 28
            radius: 14
            color: page.Theme.dark ? "#1A3148" : "#E3F2FD"
            Row {
                x: 14
                y: 14
                width: parent.width - 28
                spacing: 10
                KitEmoji { emoji: "💡"; size: 18 }
                AppText {
                    id: tip
                    width: parent.width - 28
                    kind: Kit.Body
                    wrapMode: Text.Wrap
                    text: Tr.t("camera.processIsSimple")
                }
            }
        }
    }
}
