import QtQuick
import Nalvo

// A workout plan a reply points at, or one day of it with "Start workout".
CardFrame {
    id: card
    property alias planId: ps.planId
    property alias date: ps.date
    readonly property var day: ps.day

    PlanCardState { id: ps; plans: WorkoutPlansController; settings: SettingsController }

    KitSpinner {
        visible: ps.status === "loading"
        width: 22
        height: 22
        color: card.Theme.textSecondary
    }

    Row {
        objectName: "planUnavailable"
        visible: ps.status === "unavailable"
        width: parent.width
        spacing: 12
        Rectangle {
            width: 44
            height: 44
            radius: 12
            color: card.Theme.surfaceRaised
            KitEmoji { anchors.centerIn: parent; emoji: "📋"; size: 22 }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Tr.t("chat.card.plan_unavailable")
            font.pixelSize: 15
            color: card.Theme.textSecondary
        }
    }

    Column {
        visible: ps.status === "plan"
        width: parent.width
        spacing: 8
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: ps.title
            maximumLineCount: 2
            elide: Text.ElideRight
            wrapMode: Text.Wrap
            font.pixelSize: 16
            font.bold: true
            color: card.Theme.textPrimary
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: ps.meta
            font.pixelSize: 13
            color: card.Theme.textSecondary
        }
        Rectangle {
            visible: ps.dayRows.count > 0
            width: parent.width
            height: 1
            color: card.Theme.divider
        }
        Repeater {
            model: ps.dayRows
            Row {
                id: dayRow
                required property var row
                width: parent.width
                spacing: 8
                Text {
                    width: dayRow.width - thumbs.width - 8
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignLeft
                    text: dayRow.row.label
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    color: card.Theme.textPrimary
                }
                Row {
                    id: thumbs
                    spacing: 4
                    Repeater {
                        model: dayRow.row.thumbs
                        CardExerciseThumb {
                            required property string modelData
                            source: modelData
                            size: 24
                        }
                    }
                    Text {
                        visible: dayRow.row.more > 0
                        anchors.verticalCenter: parent.verticalCenter
                        text: "+" + dayRow.row.more
                        font.pixelSize: 12
                        color: card.Theme.textSecondary
                    }
                }
            }
        }
        Text {
            visible: ps.moreDays !== ""
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: ps.moreDays
            font.pixelSize: 13
            color: card.Theme.textSecondary
        }
    }

    Column {
        visible: ps.status === "day"
        width: parent.width
        spacing: 8
        Row {
            width: parent.width
            spacing: 8
            KitEmoji { emoji: card.day.icon ?? ""; size: 22 }
            Column {
                width: parent.width - 60
                Text {
                    visible: (card.day.weekday ?? "") !== ""
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: card.day.weekday ?? ""
                    font.pixelSize: 12
                    color: card.Theme.textSecondary
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: card.day.title ?? ""
                    elide: Text.ElideRight
                    font.pixelSize: 16
                    font.bold: true
                    color: card.Theme.textPrimary
                }
            }
            KitIcon {
                visible: card.day.active === true
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron"
                size: 18
                color: card.Theme.textSecondary
            }
        }
        Rectangle {
            visible: card.day.active === true
            width: parent.width
            height: 1
            color: card.Theme.divider
        }
        Repeater {
            model: card.day.active === true ? card.day.exercises : []
            Row {
                id: exRow
                required property var modelData
                width: parent.width
                spacing: 8
                CardExerciseThumb { source: exRow.modelData.image }
                Text {
                    width: exRow.width - 36 - target.implicitWidth - 8
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignLeft
                    text: exRow.modelData.name
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    color: card.Theme.textPrimary
                }
                Text {
                    id: target
                    anchors.verticalCenter: parent.verticalCenter
                    text: exRow.modelData.target
                    font.pixelSize: 13
                    color: card.Theme.textSecondary
                }
            }
        }
        Text {
            visible: (card.day.more ?? 0) > 0
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: "+" + card.day.more
            font.pixelSize: 13
            color: card.Theme.textSecondary
        }
        Text {
            visible: card.day.active === true
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("chat.card.start_workout")
            font.pixelSize: 15
            font.bold: true
            color: card.Theme.accent
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: ps.status === "day" && card.day.active === true
        onClicked: ps.openDay()
    }
}
