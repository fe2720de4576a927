import QtQuick
import Nalvo

// Step 9: the last confirmation before the product is sent. Its close icon,
// "Cancel" and the back key return to the review. The logic is
// ProductAddingState's.
Rectangle {
    id: page
    objectName: "productAddingScreen"
    property int routeId
    property string barcode
    property var productData: ({})
    property var photoLinks: ({})
    property string mealType
    readonly property alias screenState: adding
    color: Theme.background

    ProductAddingState {
        id: adding
        user: UserController
        meals: MealsController
        settings: SettingsController
        theme: ThemeController
        barcode: page.barcode
        productData: page.productData
        photoLinks: page.photoLinks
        mealType: page.mealType
        routeId: page.routeId
    }

    MouseArea { anchors.fill: parent }

    Item {
        id: bar
        width: parent.width
        height: 58
        CircleIconButton {
            objectName: "addingClose"
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 16
            icon: "close"
            tapAction: function () { Nav.close(page.routeId) }
        }
        AppText {
            anchors.centerIn: parent
            kind: Kit.Section
            text: Tr.t("camera.addProduct")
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
            spacing: 14
            AppText {
                width: parent.width
                kind: Kit.Title
                wrapMode: Text.Wrap
                text: Tr.t("camera.confirmAddProduct")
            }
            AppText {
                width: parent.width
                kind: Kit.Body
                color: page.Theme.textSecondary
                wrapMode: Text.Wrap
                text: Tr.t("camera.addProductDescription")
            }
            AppCard {
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 6
                    AppText {
                        width: parent.width
                        kind: Kit.Section
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                        text: adding.productName
                    }
                    AppText {
                        width: parent.width
                        visible: adding.brand !== ""
                        kind: Kit.Caption
                        text: adding.brand
                    }
                    Item { width: 1; height: 6 }
                    Row {
                        id: nutrients
                        width: parent.width
                        Repeater {
                            model: [
                                { icon: "🔥", value: adding.perServing[0] ?? "", label: "camera.calories" },
                                { icon: "💪", value: (adding.perServing[1] ?? "") + "g", label: "camera.protein" },
                                { icon: "🌾", value: (adding.perServing[2] ?? "") + "g", label: "camera.carbohydrates" },
                                { icon: "💧", value: (adding.perServing[3] ?? "") + "g", label: "camera.fat" }
                            ]
                            delegate: Column {
                                id: nutrient
                                required property var modelData
                                width: nutrients.width / 4
                                spacing: 4
                                KitEmoji { anchors.horizontalCenter: parent.horizontalCenter; emoji: nutrient.modelData.icon; size: 20 }
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: nutrient.modelData.value
                                    color: page.Theme.textPrimary
                                    font.pixelSize: 15
                                    font.weight: Font.Bold
                                }
                                Text {
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    elide: Text.ElideRight
                                    text: Tr.t(nutrient.modelData.label)
                                    color: page.Theme.textSecondary
                                    font.pixelSize: 11
                                }
                            }
                        }
                    }
                }
            }
            Rectangle {
                objectName: "addingError"
                visible: adding.errorText !== ""
                width: parent.width
                height: visible ? errorRow.implicitHeight + 24 : 0
                radius: 12
                color: Qt.rgba(0.96, 0.26, 0.21, 0.12)
                Row {
                    id: errorRow
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 8
                    KitEmoji { emoji: "⚠️"; size: 16 }
                    Text {
                        width: parent.width - 28
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        text: adding.errorText
                        color: "#E53935"
                        font.pixelSize: 14
                    }
                }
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
            objectName: "addProductButton"
            label: Tr.t("camera.addProduct")
            busy: adding.submitting
            pressAction: function () { adding.submit() }
        }
        PressableScale {
            objectName: "addingCancel"
            width: parent.width
            height: 50
            enabled: !adding.submitting
            opacity: enabled ? 1 : 0.5
            tapAction: function () { Nav.close(page.routeId) }
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: "transparent"
                border.width: 1.5
                border.color: page.Theme.textPrimary
                Text {
                    anchors.centerIn: parent
                    text: Tr.t("common.cancel")
                    color: page.Theme.textPrimary
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
