import QtQuick
import Nalvo

// Picks the coach: its clip or picture, a segment per persona, its description.
OnbScaffold {
    id: page
    readonly property bool arabic: Tr.lang !== "en"
    progress: 0.76
    eyebrow: Tr.t("onboarding.coach_pick_eyebrow")
    title: Tr.t("onboarding.coach_pick_title")
    subtitle: Tr.t("onboarding.coach_pick_subtitle")
    buttonLabel: pickState.shown ? Tr.t("onboarding.coach_pick_cta", { coach: pickState.shown.nameFor(page.arabic) })
                                 : Tr.t("onboarding.coach_pick_cta_empty")
    buttonEnabled: !pickState.loading
    buttonAction: function () { pickState.continueWithShown() }

    CoachPickState { id: pickState; assistants: AssistantController; user: UserController }

    Column {
        objectName: "coachLoading"
        visible: pickState.loading
        width: page.bodyWidth
        topPadding: 60
        spacing: 16
        KitSpinner { anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t("onboarding.coach_loading")
            font.pixelSize: 15
            color: page.Theme.textSecondary
        }
    }

    // The built-in coach, when the store has none to offer.
    Column {
        visible: pickState.usesDefault
        width: page.bodyWidth
        topPadding: 24
        spacing: 18
        AssistantAvatar {
            anchors.horizontalCenter: parent.horizontalCenter
            assistant: pickState.shown
            size: 120
            borderWidth: 1.5
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: pickState.shown ? pickState.coachDesc(pickState.shown, page.arabic) : ""
            font.pixelSize: 16
            font.weight: Font.Medium
            lineHeight: 1.55
            color: page.Theme.textPrimary
        }
    }

    Loader {
        id: carousel
        width: page.bodyWidth
        active: pickState.personas.length > 0
        // A changed set of personas builds the carousel anew.
        property string identity: pickState.identity
        onIdentityChanged: if (active) { active = false; active = true }
        sourceComponent: OnbCoachCarousel {
            width: carousel.width
            personas: pickState.personas
            startIndex: pickState.startIndex
            arabic: page.arabic
            onSelected: function (persona) { pickState.pick(persona.id) }
        }
    }
}
