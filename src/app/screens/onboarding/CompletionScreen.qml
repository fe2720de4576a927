import QtQuick
import QtQuick.Particles
import Nalvo

OnbScaffold {
    id: page
    progress: 0.98
    title: Tr.t("onboarding.welcome_nalvo")
    buttonLabel: Tr.t("onboarding.lets_start_rocket")
    buttonAction: function () { Onb.onbTo("LoadingScreen") }

    Item { width: 1; height: 24 }
    Text {
        width: page.bodyWidth
        horizontalAlignment: Text.AlignHCenter
        text: Tr.t("onboarding.welcome")
        font.pixelSize: 30
        font.weight: Font.ExtraBold
        color: page.Theme.textPrimary
    }
    Item { width: 1; height: 16 }
    OnbReveal {
        delay: 120
        width: page.bodyWidth
        height: message.implicitHeight
        Text {
            id: message
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: { UserController.profile; return Tr.t(Onb.goalKey("onboarding.completion_", Onb.profileGoal())) }
            font.pixelSize: 18
            lineHeight: 1.5
            color: page.Theme.textPrimary
        }
    }

    // A one-second confetti burst shot straight up from the top centre.
    ParticleSystem {
        id: confetti
        parent: page
        anchors.fill: parent
        z: 10
        Emitter {
            id: emitter
            x: page.width / 2
            y: 0
            emitRate: 60
            lifeSpan: 3000
            velocity: AngleDirection { angle: -90; magnitude: 420; magnitudeVariation: 260; angleVariation: 25 }
        }
        Gravity { magnitude: 420; angle: 90 }
        ItemParticle {
            delegate: Rectangle {
                readonly property real k: Math.random()
                width: 20 + 10 * k
                height: 10 + 5 * k
                radius: 2
                rotation: Math.random() * 360
                color: ["#4CAF50", "#2196F3", "#E91E63", "#FF9800", "#9C27B0"][Math.floor(Math.random() * 5)]
            }
        }
        Timer { interval: 1000; running: true; onTriggered: emitter.enabled = false }
    }
}
