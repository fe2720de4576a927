import QtQuick
import QtQuick.Layouts
import Nalvo

// The logged-meal details page: photo, name, values and components, edited
// here and written by Save; the logic is MealDetailsScreenState's.
Rectangle {
    id: page
    objectName: "mealDetailsScreen"
    property int routeId
    property var meal
    color: page.Theme.background

    MealDetailsScreenState {
        id: details
        meals: MealsController
        saved: SavedMealsController
        meal: page.meal
        onCloseRequested: Nav.close(page.routeId)
    }

    MouseArea { anchors.fill: parent }

    // Top bar.
    RowLayout {
        id: topBar
        x: 16
        y: 12
        width: page.width - 32
        height: 44
        spacing: 8
        CircleIconButton {
            objectName: "detailsBack"
            tapAction: function () { Nav.close(page.routeId) }
        }
        Item { Layout.fillWidth: true }
        PressableScale {
            objectName: "savedToggle"
            visible: !details.isSavedMeal
            implicitWidth: savedRow.implicitWidth + 20
            implicitHeight: 38
            tapAction: function () { details._toggleSave() }
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: details.isAlreadySaved ? page.Theme.surfaceRaised : page.Theme.textStrong
                Row {
                    id: savedRow
                    anchors.centerIn: parent
                    spacing: 4
                    VectorIcon {
                        id: bookmark
                        objectName: "savedBookmark"
                        readonly property color tint: details.isAlreadySaved ? page.Theme.textPrimary : page.Theme.background
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        parts: [{ d: "M 6.5 3.5 L 17.5 3.5 L 17.5 20.5 L 12 16.5 L 6.5 20.5 Z",
                                  stroke: bookmark.tint, width: 2,
                                  fill: details.isAlreadySaved ? bookmark.tint : "transparent" }]
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: details.isAlreadySaved ? Tr.t("widget.saved") : Tr.t("common.save")
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: details.isAlreadySaved ? page.Theme.textPrimary : page.Theme.background
                    }
                }
            }
        }
        PressableScale {
            objectName: "stepper"
            visible: !details.hasPortion
            implicitWidth: stepperRow.implicitWidth + 8
            implicitHeight: 38
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: "transparent"
                border.width: 1
                border.color: page.Theme.border
            }
            Row {
                id: stepperRow
                anchors.centerIn: parent
                Item {
                    objectName: "quantityMinus"
                    width: 32
                    height: 36
                    KitEmoji { anchors.centerIn: parent; emoji: "➖"; size: 14 }
                    MouseArea { anchors.fill: parent; onClicked: details._updateQuantity(false) }
                }
                Text {
                    objectName: "quantityText"
                    MouseArea { anchors.fill: parent; onClicked: details._editQuantity() }
                    text: details.quantityText
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    color: page.Theme.textPrimary
                    height: 36
                    verticalAlignment: Text.AlignVCenter
                    Rectangle {
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 6
                        width: parent.width
                        height: 1
                        color: page.Theme.textSecondary
                        opacity: 0.6
                    }
                }
                Item {
                    objectName: "quantityPlus"
                    width: 32
                    height: 36
                    KitEmoji { anchors.centerIn: parent; emoji: "➕"; size: 14 }
                    MouseArea { anchors.fill: parent; onClicked: details._updateQuantity(true) }
                }
            }
        }
        PressableScale {
            objectName: "deleteMeal"
            implicitWidth: 38
            implicitHeight: 38
            tapAction: function () { details.askDeleteMeal() }
            Rectangle {
                anchors.fill: parent
                radius: 10
                color: "#FFEBEE"
                KitEmoji { anchors.centerIn: parent; emoji: "🗑️"; size: 18 }
            }
        }
    }

    Flickable {
        id: scroll
        objectName: "detailsScroll"
        anchors.top: topBar.bottom
        anchors.topMargin: 12
        anchors.bottom: bottomBar.top
        anchors.bottomMargin: 8
        width: page.width
        contentHeight: body.implicitHeight + 16
        clip: true

        ColumnLayout {
            id: body
            x: 16
            width: scroll.width - 32
            spacing: 16

            // Photo area.
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 200
                radius: 20
                color: page.Theme.surfaceRaised
                clip: true
                MealImage {
                    anchors.fill: parent
                    visible: details.imageUrl !== ""
                    imageUrl: details.imageUrl
                    placeholder: Component { Item { KitSpinner { anchors.centerIn: parent; width: 28; height: 28; color: "grey" } } }
                    errorView: Component { Item { KitEmoji { anchors.centerIn: parent; emoji: details.emojiMissing ? "🍽️" : details.emoji; opacity: details.emojiMissing ? 0.5 : 1; size: 64 } } }
                }
                KitEmoji {
                    anchors.centerIn: parent
                    visible: details.imageUrl === "" && (details.emojiMissing || details.emoji !== "")
                    emoji: details.emojiMissing ? "🍽️" : details.emoji
                    opacity: details.emojiMissing ? 0.5 : 1
                    size: 64
                }
                Rectangle {
                    visible: details.imageUrl !== ""
                    // Bottom-right in both directions.
                    LayoutMirroring.enabled: false
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 8
                    width: 32
                    height: 32
                    radius: 8
                    color: Qt.rgba(0, 0, 0, 0.5)
                    Text { anchors.centerIn: parent; text: "⤢"; color: "white"; font.pixelSize: 18 }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: details.imageUrl !== ""
                    onClicked: Nav.showDialog("qrc:/Nalvo/screens/meals/MealPhotoViewer.qml",
                                              { imageUrl: details.imageUrl, emoji: details.emoji,
                                                emojiMissing: details.emojiMissing })
                }
            }

            // Name block.
            Item {
                objectName: "nameBlock"
                Layout.fillWidth: true
                implicitHeight: nameColumn.implicitHeight
                ColumnLayout {
                    id: nameColumn
                    width: parent.width
                    spacing: 4
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: details.name
                            font.pixelSize: 22
                            font.weight: Font.Bold
                            color: page.Theme.textPrimary
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        KitEmoji { emoji: "✏️"; size: 16 }
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("widget.addedTime") + details.timestampText
                        font.pixelSize: 13
                        color: page.Theme.textSecondary
                    }
                }
                MouseArea { anchors.fill: parent; onClicked: details.editName() }
            }

            PortionPicker {
                visible: details.hasPortion
                Layout.fillWidth: true
                portion: details.portion
                onChanged: portion => details.applyPortion(portion)
            }

            // Calories card.
            AppCard {
                objectName: "caloriesCard"
                Layout.fillWidth: true
                tapAction: details.hasPortion ? null : function () { details.editValue("calories") }
                RowLayout {
                    width: parent.width
                    spacing: 12
                    KitEmoji { emoji: "🔥"; size: 28 }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("widget.totalCalories")
                            font.pixelSize: 13
                            color: page.Theme.textSecondary
                        }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: details.calories + " " + Tr.t("widget.calorieUnit")
                            font.pixelSize: 26
                            font.weight: Font.Bold
                            color: page.Theme.textPrimary
                            elide: Text.ElideRight
                        }
                    }
                    KitEmoji { visible: !details.hasPortion; emoji: "✏️"; size: 16 }
                }
            }

            // Health card.
            AppCard {
                objectName: "healthCard"
                visible: details.showHealth
                Layout.fillWidth: true
                RowLayout {
                    width: parent.width
                    spacing: 12
                    KitEmoji { emoji: details.healthEmoji; size: 28 }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("widget.healthLevel")
                        font.pixelSize: 15
                        color: page.Theme.textPrimary
                    }
                    Text {
                        text: details.healthText
                        font.pixelSize: 18
                        font.weight: Font.Bold
                        color: page.Theme.textPrimary
                    }
                }
            }

            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("widget.nutrients")
                font.pixelSize: 18
                font.weight: Font.Bold
                color: page.Theme.textPrimary
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Repeater {
                    model: [
                        { key: "protein", emoji: "🥚", label: "widget.proteinLabel" },
                        { key: "carbs", emoji: "🌾", label: "widget.carbsLabel" },
                        { key: "fat", emoji: "🧈", label: "widget.fatLabel" }
                    ]
                    AppCard {
                        id: card
                        required property var modelData
                        objectName: "nutritionCard_" + modelData.key
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        padding: 12
                        tapAction: details.hasPortion ? null : function () { details.editValue(card.modelData.key) }
                        ColumnLayout {
                            width: parent.width
                            spacing: 4
                            RowLayout {
                                Layout.fillWidth: true
                                KitEmoji { emoji: card.modelData.emoji; size: 22 }
                                Item { Layout.fillWidth: true }
                                KitEmoji { visible: !details.hasPortion; emoji: "✏️"; size: 12 }
                            }
                            Text {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: details[card.modelData.key] + " g"
                                font.pixelSize: 18
                                font.weight: Font.Bold
                                color: page.Theme.textPrimary
                                elide: Text.ElideRight
                            }
                            Text {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: Tr.t(card.modelData.label)
                                font.pixelSize: 12
                                color: page.Theme.textSecondary
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }

            // Components.
            Text {
                visible: details.hasComponents
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("widget.components")
                font.pixelSize: 18
                font.weight: Font.Bold
                color: page.Theme.textPrimary
            }
            GridLayout {
                visible: details.hasComponents
                Layout.fillWidth: true
                columns: 3
                rowSpacing: 12
                columnSpacing: 12
                Repeater {
                    id: componentTiles
                    model: details.components
                    Rectangle {
                        id: tile
                        required property string name
                        required property string calories
                        required property int index
                        objectName: "componentTile"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.preferredHeight: 104
                        radius: 14
                        color: page.Theme.surface
                        border.width: 1
                        border.color: page.Theme.border
                        Text {
                            objectName: "deleteComponent"
                            anchors.top: parent.top
                            anchors.right: parent.right
                            anchors.margins: 4
                            text: "❌"
                            font.pixelSize: 12
                            padding: 4
                            MouseArea { anchors.fill: parent; onClicked: details.askDeleteComponent(tile.index) }
                        }
                        Text {
                            x: 8
                            y: 26
                            width: parent.width - 16
                            height: 38
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: tile.name
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            color: page.Theme.textPrimary
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 8
                            width: calText.implicitWidth + 16
                            height: 22
                            radius: 11
                            color: page.Theme.surfaceRaised
                            Text {
                                id: calText
                                anchors.centerIn: parent
                                text: tile.calories
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                                color: page.Theme.textSecondary
                            }
                        }
                    }
                }
                // Empty cells complete the last row, so one or two tiles take
                // a third of it each rather than the whole or half.
                Repeater {
                    model: componentTiles.count % 3 === 0 ? 0 : 3 - componentTiles.count % 3
                    Item {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.preferredHeight: 0
                    }
                }
            }
        }
    }

    // Bottom bar.
    RowLayout {
        id: bottomBar
        x: 16
        width: page.width - 32
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        spacing: 12
        PressableScale {
            objectName: "reanalyze"
            visible: details.showReanalyze
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            implicitHeight: 52
            tapAction: details.isReprocessing ? null : function () { details.reprocess() }
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: "#E3F2FD"
                Text {
                    anchors.centerIn: parent
                    visible: !details.isReprocessing
                    text: Tr.t("widget.reanalyzeImage")
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: "#1976D2"
                }
                KitSpinner {
                    anchors.centerIn: parent
                    visible: details.isReprocessing
                    width: 20
                    height: 20
                    color: "#1976D2"
                }
            }
        }
        PrimaryButton {
            objectName: "saveMeal"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: Tr.t("common.save")
            busy: details.saving
            pressAction: function () { details.saveMeal() }
        }
    }
}
