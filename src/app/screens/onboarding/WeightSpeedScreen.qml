import QtQuick
import QtQuick.Controls
import Nalvo

OnbScaffold {
    id: page
    property int currentWeight: 70
    property int targetWeight: 70
    property real speed: 0.4
    readonly property bool losing: targetWeight < currentWeight
    progress: 0.58
    title: Tr.t(losing ? "onboarding.lose_per_week" : "onboarding.gain_per_week")
    buttonLabel: Tr.t("common.next")
    buttonAction: function () { Onb.saveWeeklyChange(page.currentWeight, page.targetWeight, page.speed) }

    Item { width: 1; height: 24 }
    Text {
        width: page.bodyWidth
        horizontalAlignment: Text.AlignHCenter
        text: Tr.t(page.losing ? "onboarding.lose_speed_label" : "onboarding.gain_speed_label")
        font.pixelSize: 16
        color: page.Theme.textSecondary
    }
    Text {
        width: page.bodyWidth
        horizontalAlignment: Text.AlignHCenter
        text: page.speed.toFixed(1) + " " + Tr.t("common.kg")
        font.pixelSize: 40
        font.weight: Font.ExtraBold
        color: page.Theme.textPrimary
    }
    Item { width: 1; height: 12 }
    Item {
        width: page.bodyWidth
        height: 44
        Text { id: walk; anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter; text: "🚶"; font.pixelSize: 24 }
        Text { id: rocket; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; text: "🚀"; font.pixelSize: 24 }
        Slider {
            id: slider
            objectName: "speedSlider"
            // The whole row's height takes the finger; without it the
            // control would be as tall as its parts' implicit sizes.
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.left: walk.right
            anchors.right: rocket.left
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            from: 0.1
            to: page.losing ? 1.5 : 0.8
            value: page.speed
            onMoved: page.speed = Onb.roundSpeed(value)
            background: Rectangle {
                x: slider.leftPadding
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                implicitWidth: 200
                implicitHeight: 6
                width: slider.availableWidth
                height: implicitHeight
                radius: 3
                color: page.Theme.surfaceRaised
                // From the start edge to the thumb: the right one in Arabic.
                Rectangle {
                    width: slider.position * parent.width
                    x: slider.mirrored ? parent.width - width : 0
                    height: parent.height
                    radius: 3
                    color: page.Theme.accent
                }
            }
            handle: Rectangle {
                x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                implicitWidth: 30
                implicitHeight: 30
                radius: 15
                color: page.Theme.accent
                Rectangle {
                    visible: slider.pressed
                    anchors.centerIn: parent
                    z: -1
                    width: 44
                    height: 44
                    radius: 22
                    color: Qt.rgba(page.Theme.accent.r, page.Theme.accent.g, page.Theme.accent.b, 0.12)
                }
            }
        }
    }
    Item {
        width: page.bodyWidth
        height: 24
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 16
            text: "0.1 " + Tr.t("common.kg")
            color: page.Theme.textSecondary
            font.pixelSize: 13
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: (page.losing ? "0.8 " : "0.4 ") + Tr.t("common.kg")
            color: page.Theme.textSecondary
            font.pixelSize: 13
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 16
            text: (page.losing ? "1.5 " : "0.8 ") + Tr.t("common.kg")
            color: page.Theme.textSecondary
            font.pixelSize: 13
        }
    }
    Item { width: 1; height: 20 }
    GlassCard {
        width: page.bodyWidth
        Text {
            width: page.bodyWidth - 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: Tr.t(Onb.speedVerdict(page.losing, page.speed))
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: page.Theme.textPrimary
        }
    }
}
