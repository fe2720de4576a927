import QtQuick
import Nalvo

// An illustration: twice the result with the app.
OnbScaffold {
    id: page
    progress: 0.64
    title: Tr.t("onboarding.comparison_title")
    buttonLabel: Tr.t("common.next")
    buttonAction: function () { Onb.onbTo("DietSelectionScreen") }

    Item { width: 1; height: 16 }
    OnbReveal {
        width: page.bodyWidth
        height: card.height
        GlassCard {
            id: card
            width: page.bodyWidth
            Column {
                width: card.width - 32
                spacing: 16
                Row {
                    width: parent.width
                    spacing: 16
                    Repeater {
                        model: [{ key: "onboarding.without_nalvo", bar: 40, accent: false, label: "1X" },
                                { key: "onboarding.with_nalvo", bar: 80, accent: true, label: "2X" }]
                        Rectangle {
                            required property var modelData
                            width: (parent.width - 16) / 2
                            height: 160
                            radius: 16
                            color: Qt.rgba(page.Theme.surface.r, page.Theme.surface.g, page.Theme.surface.b, 0.6)
                            border.width: 1
                            border.color: page.Theme.border
                            clip: true
                            Text {
                                y: 16
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.WordWrap
                                text: Tr.t(modelData.key)
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                color: page.Theme.textPrimary
                            }
                            Rectangle {
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: modelData.bar
                                radius: 16
                                color: modelData.accent ? page.Theme.accent : page.Theme.surfaceRaised
                                Rectangle { width: parent.width; height: 16; color: parent.color } // square upper corners
                                Text {
                                    anchors.centerIn: parent
                                    text: modelData.label
                                    font.pixelSize: 18
                                    font.weight: Font.Bold
                                    color: modelData.accent ? "white" : page.Theme.textSecondary
                                }
                            }
                        }
                    }
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: Tr.t("onboarding.nalvo_easy")
                    font.pixelSize: 15
                    color: page.Theme.textSecondary
                }
            }
        }
    }
}
