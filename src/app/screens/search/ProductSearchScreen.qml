import QtQuick
import QtQuick.Controls
import Nalvo

// Product text search: the search field in the app bar, a status line, and
// the spinner, error, results or empty view. The logic is
// ProductSearchScreenState's.
Rectangle {
    id: page
    objectName: "productSearchScreen"
    property int routeId
    property string mealType
    // Screenshots: a text typed before the page shows.
    property string initialText
    color: page.Theme.background

    ProductSearchScreenState {
        id: search
        user: UserController
        meals: MealsController
        settings: SettingsController
        theme: ThemeController
        mealType: page.mealType
        routeId: page.routeId
    }
    Component.onCompleted: {
        if (initialText !== "") {
            field.text = initialText
            search.retry()
        }
        // The page is for typing: the first keystroke goes into the field.
        field.forceActiveFocus()
        entrance.start()
    }

    MouseArea { anchors.fill: parent }

    NumberAnimation {
        id: entrance
        target: results
        property: "entrance"
        from: 0
        to: 1
        duration: 200
        easing.type: Easing.InOutQuad
    }

    Row {
        id: appBar
        x: 12
        y: 10
        width: parent.width - 24
        height: 45
        spacing: 8
        CircleIconButton {
            anchors.verticalCenter: parent.verticalCenter
            tapAction: function () { Nav.close(page.routeId) }
        }
        Rectangle {
            width: appBar.width - 52
            height: 45
            radius: 14
            color: page.Theme.inputFill
            border.width: 1
            border.color: field.activeFocus ? page.Theme.textPrimary : page.Theme.border
            Text {
                id: searchIcon
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: 12
                text: "🔍"
                font.pixelSize: 15
            }
            TextField {
                id: field
                objectName: "searchField"
                anchors.left: searchIcon.right
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                LayoutMirroring.enabled: LanguageController.languageCode !== "en"
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: 15
                color: page.Theme.textPrimary
                placeholderText: Tr.t("search.searchProduct")
                placeholderTextColor: page.Theme.textSecondary
                background: null
                onTextChanged: search.text = text
            }
        }
    }

    // Status line.
    Item {
        id: status
        anchors.top: appBar.bottom
        anchors.topMargin: 12
        x: 16
        width: parent.width - 32
        height: visible ? 28 : 0
        visible: search.loading || search.hasError || search.resultCount > 0
        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            KitSpinner {
                anchors.verticalCenter: parent.verticalCenter
                visible: search.loading
                width: 16
                height: 16
                color: page.Theme.textSecondary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: search.loading ? Tr.t("search.searching")
                      : search.hasError ? Tr.t("search.searchError") : Tr.t("search.searchResults")
                color: page.Theme.textSecondary
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
        }
        Rectangle {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: !search.loading && !search.hasError && search.isBeta
            width: betaText.implicitWidth + 16
            height: 24
            radius: 12
            color: page.Theme.surfaceRaised
            Text {
                id: betaText
                anchors.centerIn: parent
                text: Tr.t("search.betaLabelShort") + " 🧪"
                color: page.Theme.textPrimary
                font.pixelSize: 12
            }
        }
    }

    Item {
        id: body
        anchors.top: status.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        readonly property string view: search.loading ? "loading" : search.hasError ? "error"
                                      : search.resultCount > 0 ? "results" : "empty"

        KitSpinner {
            anchors.centerIn: parent
            width: 32
            height: 32
            color: page.Theme.textPrimary
            opacity: body.view === "loading" ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 300 } }
        }

        Column {
            objectName: "searchErrorView"
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 14
            opacity: body.view === "error" ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 300 } }
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "⚠"; color: "#E53935"; font.pixelSize: 40 }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: search.errorMessage
                color: "#E53935"
                font.pixelSize: 15
            }
            PrimaryButton {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 180
                label: Tr.t("search.tryAgain")
                pressAction: function () { search.retry() }
            }
        }

        Column {
            objectName: "searchEmptyView"
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 10
            opacity: body.view === "empty" ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 300 } }
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 56
                height: 56
                KitEmoji { anchors.centerIn: parent; emoji: search.text !== "" ? "🔍" : "👆"; size: 44 }
                Rectangle { // the crossing line
                    anchors.centerIn: parent
                    visible: search.text !== ""
                    width: 60
                    height: 3
                    rotation: -45
                    color: page.Theme.textSecondary
                }
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: search.text !== "" ? Tr.t("search.noProductsFound") : Tr.t("search.typeProductName")
                color: page.Theme.textPrimary
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
            Text {
                width: parent.width
                visible: search.text !== ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: Tr.t("search.tryDifferentSearch")
                color: page.Theme.textSecondary
                font.pixelSize: 14
            }
        }

        ListView {
            id: results
            objectName: "searchResults"
            property real entrance: 0
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            clip: true
            spacing: 10
            opacity: body.view === "results" ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 300 } }
            model: search.results
            delegate: AppCard {
                id: card
                required property int index
                required property string name
                required property string imageUrl
                required property string calories
                required property string protein
                required property string carbs
                required property string fat
                required property string perServing
                width: results.width
                padding: 12
                opacity: results.entrance
                transform: Translate { y: (1 - results.entrance) * card.height / 10 }
                tapAction: function () { search.openProduct(card.index) }
                Row {
                    width: parent.width
                    spacing: 12
                    Rectangle {
                        width: 50
                        height: 50
                        radius: 10
                        color: page.Theme.surfaceRaised
                        clip: true
                        Image {
                            id: thumb
                            anchors.fill: parent
                            fillMode: Image.PreserveAspectCrop
                            source: card.imageUrl
                        }
                        KitEmoji { anchors.centerIn: parent; visible: thumb.status !== Image.Ready; emoji: "🍽️"; size: 24 }
                    }
                    Column {
                        width: parent.width - 62
                        spacing: 4
                        Text {
                            objectName: "productName"
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: card.name
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            color: page.Theme.textPrimary
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("search.caloriesCount", { count: card.calories })
                            color: page.Theme.textSecondary
                            font.pixelSize: 13
                        }
                        Row {
                            width: parent.width
                            spacing: 6
                            Repeater {
                                model: [ "🥚 " + card.protein + "g", "🌾 " + card.carbs + "g", "🧈 " + card.fat + "g" ]
                                delegate: Rectangle {
                                    id: macroChip
                                    required property string modelData
                                    width: macroText.implicitWidth + 12
                                    height: 22
                                    radius: 11
                                    color: page.Theme.surfaceRaised
                                    Text {
                                        id: macroText
                                        anchors.centerIn: parent
                                        text: macroChip.modelData
                                        color: page.Theme.textPrimary
                                        font.pixelSize: 11
                                    }
                                }
                            }
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: card.perServing
                            color: page.Theme.textSecondary
                            font.pixelSize: 11
                        }
                    }
                }
            }
        }
    }
}
