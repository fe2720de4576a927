import QtQuick
import QtQuick.Layouts
import Nalvo

// A product of the product database: its amount as servings or a custom
// amount, the nutrition for it, "Add to Meal" and the report sheet. The
// logic is ProductDetailsState's (handed in as `state`).
NalvoPageScaffold {
    id: page
    objectName: "productDetailsScreen"
    property ProductDetailsState state: null
    title: ""
    readonly property bool viaAdding: state !== null && state.viaAdding
    showBackButton: !viaAdding
    backAction: function () { Nav.close(page.routeId) }
    bottomView: Column {
        width: parent ? parent.width : 300
        spacing: 10
        PrimaryButton {
            objectName: "addToMeal"
            label: Tr.t("search.addToMeal")
            busy: page.state ? page.state.adding : false
            pressAction: function () { if (page.state) page.state.addToMeal() }
        }
        PressableScale {
            objectName: "backToHome"
            visible: page.viaAdding
            width: parent.width
            height: visible ? 50 : 0
            tapAction: function () { if (page.state) page.state.backToHome() }
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: "transparent"
                border.width: 1.5
                border.color: page.Theme.textPrimary
                Text {
                    anchors.centerIn: parent
                    text: Tr.t("common.backToHome")
                    color: page.Theme.textPrimary
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
            }
        }
    }

    // The report button at the end of the app bar.
    PressableScale {
        objectName: "reportButton"
        parent: page
        z: 5
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: 10
        implicitWidth: reportRow.implicitWidth + 16
        implicitHeight: 36
        tapAction: function () { if (page.state) page.state.showReportIssueSheet() }
        Row {
            id: reportRow
            anchors.centerIn: parent
            spacing: 4
            KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: "🚩"; size: 14 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Tr.t("search.reportError")
                color: page.Theme.textSecondary
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }
    }

    Column {
        width: parent.width
        spacing: 16
        visible: page.state !== null

        // Header.
        Row {
            width: parent.width
            spacing: 14
            PressableScale {
                width: 100
                height: 100
                tapAction: page.state && page.state.imageUrl !== "" ? function () { page.state.showFullScreenImage() } : null
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: page.Theme.surfaceRaised
                    Image {
                        id: productImage
                        anchors.fill: parent
                        anchors.margins: 6
                        fillMode: Image.PreserveAspectFit
                        source: page.state ? page.state.imageUrl : ""
                    }
                    KitEmoji {
                        anchors.centerIn: parent
                        visible: productImage.status !== Image.Ready
                        emoji: "🥄"
                        size: 40
                    }
                }
            }
            Column {
                width: parent.width - 114
                spacing: 8
                AppText {
                    objectName: "productName"
                    width: parent.width
                    kind: Kit.Title
                    wrapMode: Text.Wrap
                    text: page.state ? page.state.displayName : ""
                }
                Flow {
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: page.state ? [
                            Tr.t("search.fullPackage", { amount: page.state.totalAmount, unit: page.state.servingSizeUnit }),
                            Tr.t("search.servingSize", { size: page.state.servingSizeRounded, unit: page.state.servingSizeUnit })
                        ] : []
                        delegate: Rectangle {
                            id: chip
                            required property string modelData
                            width: chipText.implicitWidth + 16
                            height: 28
                            radius: 14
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
            }
        }

        // Beta notice.
        Rectangle {
            objectName: "betaNotice"
            visible: page.state ? page.state.isBeta : false
            width: parent.width
            height: visible ? betaColumn.implicitHeight + 28 : 0
            radius: 16
            color: page.Theme.dark ? "#1E3A24" : "#EAF7EE"
            Column {
                id: betaColumn
                x: 14
                y: 14
                width: parent.width - 28
                spacing: 8
                Row {
                    width: parent.width
                    spacing: 8
                    KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: "👋"; size: 20 }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: betaBadge.implicitWidth + 14
                        height: 24
                        radius: 12
                        color: "#43A047"
                        Text {
                            id: betaBadge
                            anchors.centerIn: parent
                            text: Tr.t("search.betaLabel")
                            color: "white"
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                    }
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    text: Tr.t("search.betaNotice")
                    color: page.Theme.textPrimary
                    font.pixelSize: 13
                    lineHeight: 1.2
                }
            }
        }

        // Nutrition.
        AppCard {
            width: parent.width
            Column {
                width: parent.width
                spacing: 12
                Row {
                    width: parent.width
                    spacing: 8
                    KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: "🔥"; size: 24 }
                    AppText {
                        objectName: "caloriesText"
                        anchors.verticalCenter: parent.verticalCenter
                        kind: Kit.Title
                        text: page.state ? Tr.t("search.caloriesCount", { count: page.state.calories }) : ""
                    }
                }
                AppText {
                    objectName: "amountLine"
                    width: parent.width
                    kind: Kit.Caption
                    text: page.state ? page.state.amountLine : ""
                }
                Row {
                    id: tiles
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: page.state ? [
                            { label: "search.protein", value: page.state.protein, tint: "#E57373" },
                            { label: "search.carb", value: page.state.carbs, tint: "#FFB74D" },
                            { label: "search.fat", value: page.state.fat, tint: "#64B5F6" }
                        ] : []
                        delegate: Rectangle {
                            id: tile
                            required property var modelData
                            width: (tiles.width - 16) / 3
                            height: 64
                            radius: 14
                            color: page.Theme.surfaceRaised
                            Column {
                                anchors.centerIn: parent
                                spacing: 2
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: tile.modelData.value + " g"
                                    color: tile.modelData.tint
                                    font.pixelSize: 18
                                    font.weight: Font.Bold
                                }
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: Tr.t(tile.modelData.label)
                                    color: page.Theme.textSecondary
                                    font.pixelSize: 12
                                }
                            }
                        }
                    }
                }
            }
        }

        // Amount.
        AppCard {
            width: parent.width
            Column {
                width: parent.width
                spacing: 14
                RowLayout {
                    width: parent.width
                    KitEmoji { emoji: "📏"; size: 20 }
                    AppText { kind: Kit.Section; text: Tr.t("search.amount") }
                    Item { Layout.fillWidth: true }
                    PressableScale {
                        objectName: "fullPackageChip"
                        implicitWidth: fullRow.implicitWidth + 16
                        implicitHeight: 30
                        tapAction: function () { if (page.state) page.state.addFullPackage() }
                        Rectangle {
                            anchors.fill: parent
                            radius: 15
                            color: page.Theme.surfaceRaised
                            Row {
                                id: fullRow
                                anchors.centerIn: parent
                                spacing: 4
                                KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: "🛒"; size: 13 }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: Tr.t("search.addFullPackage")
                                    color: page.Theme.textPrimary
                                    font.pixelSize: 12
                                }
                            }
                        }
                    }
                }
                Row {
                    id: modes
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: page.state ? [
                            { label: Tr.t("search.servingsNumber"), custom: false },
                            { label: page.state.servingSizeUnit, custom: true }
                        ] : []
                        delegate: PressableScale {
                            id: mode
                            required property var modelData
                            readonly property bool current: page.state !== null && page.state.useCustomAmount === mode.modelData.custom
                            width: (modes.width - 8) / 2
                            height: 40
                            tapAction: function () { page.state.useCustomAmount = mode.modelData.custom }
                            Rectangle {
                                anchors.fill: parent
                                radius: 12
                                color: mode.current ? page.Theme.textPrimary : page.Theme.surfaceRaised
                                Text {
                                    anchors.centerIn: parent
                                    width: parent.width - 12
                                    horizontalAlignment: Text.AlignHCenter
                                    elide: Text.ElideRight
                                    text: mode.modelData.label
                                    color: mode.current ? page.Theme.surface : page.Theme.textPrimary
                                    font.pixelSize: 14
                                    font.weight: Font.DemiBold
                                }
                            }
                        }
                    }
                }
                RowLayout {
                    width: parent.width
                    StepButton {
                        objectName: "minusButton"
                        icon: "minus"
                        color: page.Theme.textPrimary
                        tapAction: function () { page.state.decrement() }
                    }
                    Item { Layout.fillWidth: true }
                    PressableScale {
                        objectName: "amountValue"
                        implicitWidth: valueRow.implicitWidth
                        implicitHeight: 40
                        tapAction: page.state && page.state.useCustomAmount ? function () { page.state.editAmount() } : null
                        Row {
                            id: valueRow
                            anchors.centerIn: parent
                            spacing: 6
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: page.state ? page.state.stepperText : ""
                                color: page.Theme.textPrimary
                                font.pixelSize: 22
                                font.weight: Font.Bold
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: page.state ? page.state.useCustomAmount : false
                                text: "✎"
                                color: page.Theme.textSecondary
                                font.pixelSize: 16
                            }
                        }
                    }
                    Item { Layout.fillWidth: true }
                    StepButton {
                        objectName: "plusButton"
                        icon: "plus"
                        color: page.Theme.textPrimary
                        tapAction: function () { page.state.increment() }
                    }
                }
            }
        }
    }
}
