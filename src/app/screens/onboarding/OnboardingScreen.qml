import QtQuick
import Nalvo

// The intro: four swipeable pages, Log Out, and the way into the questions.
LightOnlyScaffold {
    id: intro
    property int index: 0
    property int startPage: 0 // screenshots open a later page
    readonly property var pages: [
        { title: "", desc: "onboarding.intro1_desc", picture: "", fallback: "", height: 0 },
        { title: "onboarding.intro2_title", desc: "onboarding.intro2_desc", picture: "pics/intro_pics/intro2.png", fallback: "📸", height: 220 },
        { title: "onboarding.intro3_title", desc: "onboarding.intro3_desc", picture: "pics/intro_pics/intro3.png", fallback: "🧑‍🏫", height: 180 },
        { title: "onboarding.intro4_title", desc: "onboarding.intro4_desc", picture: "pics/intro_pics/intro4.png", fallback: "🏋️", height: 180 }
    ]

    Text {
        id: logout
        anchors.right: parent.right
        anchors.rightMargin: 20
        y: 16
        text: Tr.t("subscription.logout")
        font.pixelSize: 13
        color: intro.Theme.textSecondary
        MouseArea {
            anchors.fill: parent
            anchors.margins: -10
            onClicked: AuthController.requestSignOut()
        }
    }

    ListView {
        id: pager
        anchors.top: logout.bottom
        anchors.topMargin: 8
        anchors.bottom: dots.top
        anchors.bottomMargin: 16
        width: intro.width
        orientation: ListView.Horizontal
        layoutDirection: intro.LayoutMirroring.enabled ? Qt.RightToLeft : Qt.LeftToRight
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 360
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: intro.pages.length
        onCurrentIndexChanged: intro.index = currentIndex
        Component.onCompleted: if (intro.startPage > 0) positionViewAtIndex(intro.startPage, ListView.Beginning)

        delegate: Item {
            id: slide
            required property int index
            readonly property var page: intro.pages[index]
            width: pager.width
            height: pager.height

            Column {
                anchors.verticalCenter: parent.verticalCenter
                x: 24
                width: parent.width - 48
                spacing: 0

                OnbReveal {
                    visible: slide.index === 0
                    width: parent.width
                    height: visible ? brand.implicitHeight + 44 : 0
                    Text {
                        id: brand
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: Tr.t("onboarding.nalvo_label")
                        font.pixelSize: 84
                        font.weight: Font.ExtraBold
                        lineHeight: 1
                        color: intro.Theme.textPrimary
                    }
                }
                OnbReveal {
                    delay: slide.index === 0 ? 120 : 0
                    width: parent.width
                    height: titleText.implicitHeight + 12
                    Text {
                        id: titleText
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: Tr.t(slide.index === 0 ? "onboarding.intro1_title" : slide.page.title)
                        font.pixelSize: slide.index === 0 ? 19 : 28
                        font.weight: Font.ExtraBold
                        lineHeight: slide.index === 0 ? 1.3 : 1.25
                        color: intro.Theme.textPrimary
                    }
                }
                OnbReveal {
                    delay: slide.index === 0 ? 220 : 120
                    width: parent.width
                    height: descText.implicitHeight + 24
                    Text {
                        id: descText
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: Tr.t(slide.page.desc)
                        font.pointSize: Kit.pointSize(slide.index === 0 ? 16 : 15.5)
                        lineHeight: slide.index === 0 ? 1.6 : 1.5
                        color: intro.Theme.textSecondary
                    }
                }
                OnbReveal {
                    visible: slide.index > 0
                    delay: 220
                    width: parent.width
                    height: visible ? Math.min(slide.page.height, slide.height * 0.45) : 0
                    Image {
                        id: picture
                        anchors.fill: parent
                        source: slide.page.picture ? Onb.asset(slide.page.picture) : ""
                        fillMode: Image.PreserveAspectFit
                        visible: status === Image.Ready
                    }
                    Rectangle {
                        anchors.fill: parent
                        visible: picture.status !== Image.Ready
                        radius: 20
                        color: intro.Theme.surfaceRaised
                        KitEmoji {
                            anchors.centerIn: parent
                            emoji: slide.page.fallback
                            size: 64
                        }
                    }
                }
            }
        }
    }

    Row {
        id: dots
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: cta.top
        anchors.bottomMargin: 20
        spacing: 6
        Repeater {
            model: intro.pages.length
            Rectangle {
                required property int index
                width: index === intro.index ? 22 : 8
                height: 8
                radius: 4
                color: index === intro.index ? intro.Theme.accent : intro.Theme.divider
                Behavior on width { NumberAnimation { duration: 240 } }
                Behavior on color { ColorAnimation { duration: 240 } }
            }
        }
    }

    OnbPrimaryButton {
        id: cta
        x: 20
        width: intro.width - 40
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        label: intro.index < 3 ? Tr.t("onboarding.intro_next") : Tr.t("onboarding.intro_cta")
        trailingIcon: intro.index < 3 ? "" : "forward"
        action: function () {
            if (intro.index < 3) pager.currentIndex = intro.index + 1
            else Onb.onbTo("GenderScreen")
        }
    }
}
