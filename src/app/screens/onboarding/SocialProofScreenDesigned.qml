import QtQuick
import Nalvo

// The last page: its button marks the profile onboarded; the main
// navigation follows.
LightOnlyScaffold {
    id: page
    property int routeId
    property var avatars: ["pics/ava1.png", "pics/ava6.png", "pics/ava2.png", "pics/ava5.png", "pics/ava3.png", "pics/ava4.png"]
    readonly property bool english: Tr.lang === "en"
    readonly property color amber: "#F59E0B"
    SocialProofScreenState { id: finish; user: UserController; routeId: page.routeId }

    Flickable {
        anchors.fill: parent
        contentHeight: content.height + 80 + 96
        clip: true
        Column {
            id: content
            x: 24
            y: 12
            width: page.width - 48
            spacing: 24
            Item {
                width: parent.width
                height: 42
                OnbCircleButton { anchors.left: parent.left; action: function () { Nav.close(page.routeId) } }
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: Tr.t("onboarding.social_headline")
                font.pixelSize: 24
                font.weight: Font.Bold
                color: page.Theme.textPrimary
            }
            GlassCard {
                width: parent.width
                Column {
                    width: content.width - 32
                    spacing: 10
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 8
                        Repeater {
                            // With the row following the layout direction, the left laurel stays left.
                            model: [page.english ? "leftside" : "rightside", "", page.english ? "rightside" : "leftside"]
                            Item {
                                required property string modelData
                                width: modelData === "" ? figure.implicitWidth : 40
                                height: 75
                                Text {
                                    id: figure
                                    visible: modelData === ""
                                    anchors.centerIn: parent
                                    text: "4.8"
                                    font.pixelSize: 44
                                    font.weight: Font.ExtraBold
                                    color: page.amber
                                }
                                Image {
                                    id: laurel
                                    visible: modelData !== "" && status === Image.Ready
                                    anchors.fill: parent
                                    source: modelData !== "" ? Onb.asset("pics/" + modelData + ".png") : ""
                                    fillMode: Image.PreserveAspectFit
                                }
                                Text {
                                    visible: modelData !== "" && laurel.status !== Image.Ready
                                    anchors.centerIn: parent
                                    text: "🌿"
                                    font.pixelSize: 34
                                    transform: Scale { origin.x: 20; xScale: modelData === "rightside" ? -1 : 1 }
                                }
                            }
                        }
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "★★★★★"
                        font.pixelSize: 24
                        color: page.amber
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: Tr.t("onboarding.social_rating_label")
                        font.pixelSize: 14
                        color: page.Theme.textSecondary
                    }
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: -8
                Repeater {
                    model: page.avatars
                    Rectangle {
                        required property string modelData
                        width: 52
                        height: 52
                        radius: 26
                        color: "#E5E7EB"
                        border.width: 2
                        border.color: "white"
                        // Cut round: an item's clip is a rectangle whatever its radius.
                        CircleImage {
                            objectName: "communityAvatar"
                            anchors.fill: parent
                            anchors.margins: 2
                            source: Onb.asset(modelData)
                            Component.onCompleted: if (String(source) === "") console.log("Error loading image: " + modelData + ", not in the package")
                        }
                    }
                }
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: Tr.t("onboarding.social_users_trust")
                font.pixelSize: 16
                color: page.Theme.textPrimary
            }
        }
    }

    OnbPrimaryButton {
        x: 20
        width: page.width - 40
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        label: Tr.t("onboarding.social_cta")
        busy: finish.busy
        action: function () { finish.finish() }
    }
}
