import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Nalvo

// The day summary preview: the card in a light or dark colour set and the
// share button. Dragging the sheet resizes it between half and nearly all of
// the screen; the card scales with it.
Item {
    id: sheet
    objectName: "daySummarySheet"
    property int routeId
    readonly property real screenHeight: Window.height > 0 ? Window.height : 844
    readonly property real minExtent: 0.5
    readonly property real maxExtent: 0.95
    // The share of the screen's height the sheet takes.
    property real extent: 0.85
    implicitWidth: 390
    implicitHeight: screenHeight * extent

    DaySummaryPreviewState {
        id: summary
        meals: MealsController
        theme: ThemeController
        language: LanguageController
        settings: SettingsController
    }

    function chooseDark(dark) { summary.isDarkMode = dark }
    function shareCard() {
        const origin = sheet.mapToGlobal(0, 0)
        summary.share(card, Qt.rect(origin.x, origin.y, sheet.width, sheet.height))
    }

    MouseArea {
        // The sheet's top follows the finger; positions are taken on the
        // scene since the sheet moves under it.
        property real startY: 0
        property real startExtent: 0
        objectName: "sheetDrag"
        anchors.fill: parent
        onPressed: mouse => {
            startY = mapToItem(null, mouse.x, mouse.y).y
            startExtent = sheet.extent
        }
        onPositionChanged: mouse => {
            const dy = mapToItem(null, mouse.x, mouse.y).y - startY
            sheet.extent = Math.max(sheet.minExtent, Math.min(sheet.maxExtent, startExtent - dy / sheet.screenHeight))
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: sheet.Theme.surface
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: 40
        height: 4
        radius: 2
        color: sheet.Theme.border
    }

    RowLayout {
        id: header
        x: 20
        y: 28
        width: sheet.width - 40
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("share.previewTitle")
            font.pixelSize: 18
            font.weight: Font.Bold
            color: sheet.Theme.textPrimary
            elide: Text.ElideRight
        }
        Rectangle {
            implicitWidth: toggleRow.implicitWidth + 8
            implicitHeight: 36
            radius: 12
            color: sheet.Theme.surfaceRaised
            Row {
                id: toggleRow
                anchors.centerIn: parent
                spacing: 4
                Repeater {
                    model: [{ dark: false, icon: "☀️", label: "share.lightMode" }, { dark: true, icon: "🌙", label: "share.darkMode" }]
                    Rectangle {
                        id: option
                        required property var modelData
                        readonly property bool selected: summary.isDarkMode === modelData.dark
                        objectName: modelData.dark ? "darkOption" : "lightOption"
                        width: optionRow.implicitWidth + 16
                        height: 28
                        radius: 10
                        color: selected ? sheet.Theme.surface : "transparent"
                        border.width: selected ? 1 : 0
                        border.color: sheet.Theme.cardShadow
                        Row {
                            id: optionRow
                            anchors.centerIn: parent
                            spacing: 4
                            KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: option.modelData.icon; size: 13 }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: Tr.t(option.modelData.label)
                                font.pixelSize: 12
                                font.weight: option.selected ? Font.DemiBold : Font.Normal
                                color: sheet.Theme.textPrimary
                            }
                        }
                        MouseArea { anchors.fill: parent; onClicked: sheet.chooseDark(option.modelData.dark) }
                    }
                }
            }
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.topMargin: 16
        anchors.bottom: shareButton.top
        anchors.bottomMargin: 16
        x: 24
        width: sheet.width - 48
        // The card at its own size, scaled to fit a 9:16 area.
        readonly property real areaWidth: Math.min(width, height * 0.5625)
        DaySummaryCard {
            id: card
            visible: summary.hasMeals
            summaryData: summary.card
            colors: summary.cardColors
            anchors.centerIn: parent
            scale: Math.min(body.areaWidth / 360, body.height / 720)
        }
        Column {
            visible: !summary.hasMeals
            anchors.centerIn: parent
            spacing: 10
            KitEmoji { anchors.horizontalCenter: parent.horizontalCenter; emoji: "📭"; size: 48 }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Tr.t("share.noMeals")
                font.pixelSize: 15
                color: sheet.Theme.textSecondary
            }
        }
    }

    PressableScale {
        id: shareButton
        objectName: "shareDay"
        readonly property bool usable: summary.hasMeals && !summary.isSharing
        x: 20
        width: sheet.width - 40
        height: 52
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        tapAction: usable ? function () { sheet.shareCard() } : null
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: sheet.Theme.textPrimary
            opacity: shareButton.usable || summary.isSharing ? 1 : 0.4
            Row {
                anchors.centerIn: parent
                visible: !summary.isSharing
                spacing: 8
                Text { anchors.verticalCenter: parent.verticalCenter; text: "⇪"; font.pixelSize: 18; color: shareButton.usable ? sheet.Theme.surface : sheet.Theme.border }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.t("share.shareButton")
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    color: shareButton.usable ? sheet.Theme.surface : sheet.Theme.border
                }
            }
            KitSpinner {
                anchors.centerIn: parent
                visible: summary.isSharing
                width: 24
                height: 24
                strokeWidth: 2.5
                color: sheet.Theme.surface
            }
        }
    }
}
