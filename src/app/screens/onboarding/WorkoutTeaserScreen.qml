import QtQuick
import QtQuick.Window
import Nalvo

OnbScaffold {
    id: page
    property string place: "gym"
    property string split: "auto"
    property string level: "beginner"
    property bool bodyweightOnly: false

    WorkoutTeaserState {
        id: teaser
        plans: WorkoutPlansController
        settings: SettingsController
        routeId: page.routeId
        place: page.place
        split: page.split
        level: page.level
        bodyweightOnly: page.bodyweightOnly
        Component.onCompleted: load()
    }

    progress: 0.89
    eyebrow: Tr.t("onboarding.workout_teaser_eyebrow")
    title: Tr.t("onboarding.workout_teaser_title")
    subtitle: Tr.t("onboarding.workout_teaser_subtitle", { split: teaser.focusLabel })
    buttonLabel: Tr.t("onboarding.workout_teaser_cta")
    buttonEnabled: !teaser.loading
    buttonAction: function () { teaser.accept() }

    Item { width: 1; height: 16 }
    // Building: three messages, 850 ms apart.
    Item {
        id: building
        visible: teaser.loading
        width: page.bodyWidth
        height: (Window.height > 0 ? Window.height : 844) / 2
        property int message: 1
        Timer {
            interval: 850
            repeat: true
            running: teaser.loading && parent.message < 3
            onTriggered: parent.message += 1
        }
        Column {
            anchors.centerIn: parent
            spacing: 16
            KitSpinner {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 32
                height: 32
                color: page.Theme.textSecondary
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Tr.t("onboarding.workout_building_" + building.message)
                color: page.Theme.textSecondary
                font.pixelSize: 15
                Behavior on text {
                    SequentialAnimation {
                        NumberAnimation { target: parent; property: "opacity"; to: 0; duration: 150 }
                        PropertyAction {}
                        NumberAnimation { target: parent; property: "opacity"; to: 1; duration: 150 }
                    }
                }
            }
        }
    }

    Column {
        visible: !teaser.loading
        width: page.bodyWidth
        spacing: 12
        OnbChip {
            anchors.left: parent.left // the start edge: mirrored in Arabic
            emoji: "🎯"
            text: Tr.t("onboarding.workout_focus", { focus: teaser.focusLabel })
        }
        Item { width: 1; height: 4 }
        Text {
            visible: teaser.exercises.count === 0
            width: parent.width
            topPadding: 28
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: Tr.t("onboarding.workout_empty")
            font.pixelSize: 16
            color: page.Theme.textSecondary
        }
        Repeater {
            model: teaser.exercises
            OnbReveal {
                required property var row
                required property int index
                width: page.bodyWidth
                height: 80
                delay: index * 80
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: page.Theme.surface
                    border.width: 1
                    border.color: page.Theme.border
                    Row {
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 12
                        Rectangle {
                            width: 56
                            height: 56
                            radius: 12
                            color: page.Theme.surfaceRaised
                            clip: true
                            Image {
                                id: photo
                                anchors.fill: parent
                                source: row.image
                                fillMode: Image.PreserveAspectCrop
                                asynchronous: true
                            }
                            KitEmoji {
                                anchors.centerIn: parent
                                visible: photo.status === Image.Error
                                emoji: "🏋️"
                                size: 24
                            }
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 56 - 40 - 24
                            spacing: 4
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignLeft
                                elide: Text.ElideRight
                                text: row.name
                                font.pixelSize: 15
                                font.weight: Font.Bold
                                color: page.Theme.textPrimary
                            }
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignLeft
                                elide: Text.ElideRight
                                text: row.muscle ? row.muscle + " · " + teaser.setsReps : teaser.setsReps
                                font.pixelSize: 13
                                color: page.Theme.textSecondary
                            }
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 40
                            horizontalAlignment: Text.AlignHCenter
                            text: index + 1
                            font.pixelSize: 18
                            font.weight: Font.Bold
                            color: page.Theme.accent
                        }
                    }
                }
            }
        }
    }
}
