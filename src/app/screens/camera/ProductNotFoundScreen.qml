import QtQuick
import Nalvo

// A code the product database does not know: how to add it. Its back arrow
// and "Cancel" close it with false.
NalvoPageScaffold {
    id: page
    objectName: "productNotFoundScreen"
    property string barcode
    property string mealType
    title: ""
    backAction: function () { Nav.close(page.routeId, false) }
    bottomView: Column {
        width: parent ? parent.width : 300
        spacing: 4
        PrimaryButton {
            objectName: "letsAddProduct"
            label: Tr.t("camera.letsAddProduct")
            pressAction: function () { ProductFlow.instructions(page.barcode, page.mealType) }
        }
        PressableScale {
            objectName: "cancelButton"
            width: parent.width
            height: 44
            tapAction: function () { Nav.close(page.routeId, false) }
            AppText {
                anchors.centerIn: parent
                kind: Kit.Body
                color: page.Theme.textSecondary
                text: Tr.t("common.cancel")
            }
        }
    }

    Column {
        width: parent.width
        spacing: 12
        AppText {
            width: parent.width
            kind: Kit.Title
            wrapMode: Text.Wrap
            text: Tr.t("camera.productNotFound")
        }
        AppText {
            width: parent.width
            kind: Kit.Body
            color: page.Theme.textSecondary
            wrapMode: Text.Wrap
            text: Tr.t("camera.canYouHelpAddProduct")
        }
        Item { width: 1; height: 8 }
        AppCard {
            width: parent.width
            Column {
                width: parent.width
                spacing: 16
                Row {
                    spacing: 10
                    Rectangle {
                        width: 40
                        height: 40
                        radius: 20
                        color: page.Theme.surfaceRaised
                        KitEmoji { anchors.centerIn: parent; emoji: "📸"; size: 20 }
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        kind: Kit.Section
                        text: Tr.t("camera.howToAddProduct")
                    }
                }
                Repeater {
                    model: [
                        { number: "١", title: "camera.takeProductFrontPhoto", detail: "camera.toSeeProductNameAndBrand" },
                        { number: "٢", title: "camera.takeNutritionTablePhoto", detail: "camera.toCalculateCaloriesAndProtein" }
                    ]
                    delegate: Row {
                        id: step
                        required property var modelData
                        width: parent.width
                        spacing: 12
                        Rectangle {
                            width: 28
                            height: 28
                            radius: 14
                            color: page.Theme.textPrimary
                            Text {
                                anchors.centerIn: parent
                                text: step.modelData.number
                                color: page.Theme.surface
                                font.pixelSize: 14
                                font.weight: Font.Bold
                            }
                        }
                        Column {
                            width: parent.width - 40
                            spacing: 2
                            AppText {
                                width: parent.width
                                kind: Kit.Body
                                font.weight: Font.Bold
                                wrapMode: Text.Wrap
                                text: Tr.t(step.modelData.title)
                            }
                            AppText {
                                width: parent.width
                                kind: Kit.Caption
                                wrapMode: Text.Wrap
                                text: Tr.t(step.modelData.detail)
                            }
                        }
                    }
                }
            }
        }
    }
}
