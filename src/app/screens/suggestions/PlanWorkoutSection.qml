import QtQuick
import QtQuick.Layouts
import Nalvo

// The top of the plans tab's workout half: the active plan's header, the
// daily message and the name switch above the day cards, or the migration
// offer, or the no-plan card. The page lists the day cards below it.
Column {
    id: section
    objectName: "planWorkoutSection"
    readonly property alias sectionState: plans
    spacing: 14

    PlanWorkoutSectionState {
        id: plans
        plans: WorkoutPlansController
        sessions: ExerciseSessionController
        user: UserController
        navigation: NavigationController
        language: LanguageController
        settings: SettingsController
    }

    PlanHeaderCard {
        width: parent.width
        visible: plans.layout === "plan" && plans.hasHeader
        header: plans.header
        onNewPlan: function () { plans.openPlanChooser() }
    }

    DailyMessageCard { width: parent.width }

    // The offer to move an older plan over (also above days a failed run left).
    AppCard {
        objectName: "migrationCard"
        width: parent.width
        visible: plans.offerMigration
        Column {
            width: parent.width
            spacing: 12
            KitEmoji { anchors.horizontalCenter: parent.horizontalCenter; emoji: "🚀"; size: 40 }
            AppText { width: parent.width; kind: Kit.Title; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; text: Tr.t("migration.card_title") }
            AppText { width: parent.width; kind: Kit.Caption; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; text: Tr.t("migration.card_subtitle") }
            KitSpinner {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: plans.migrating
                width: 24
                height: 24
                color: section.Theme.accent
            }
            PlanOptionButton {
                objectName: "migrateNow"
                width: parent.width
                visible: !plans.migrating
                primary: true
                emoji: "✨"
                label: Tr.t("migration.cta")
                tapAction: function () { plans.confirmMigration() }
            }
            PlanOptionButton {
                width: parent.width
                emoji: "🆕"
                label: Tr.t("migration.or_new")
                tapAction: function () { if (!plans.migrating) plans.openPlanChooser() }
            }
        }
    }

    AppCard {
        objectName: "noPlanCard"
        width: parent.width
        visible: plans.layout === "noPlan"
        Column {
            width: parent.width
            spacing: 12
            KitEmoji { anchors.horizontalCenter: parent.horizontalCenter; emoji: "🏋️"; size: 48 }
            AppText { width: parent.width; kind: Kit.Title; horizontalAlignment: Text.AlignHCenter; text: Tr.t("gym.no_plan_title") }
            AppText { width: parent.width; kind: Kit.Caption; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; text: Tr.t("gym.no_plan_subtitle") }
            PlanOptionButton {
                objectName: "buildWithAI"
                width: parent.width
                primary: true
                emoji: "✨"
                label: Tr.t("plan.build_with_ai")
                tapAction: function () { plans.startWithAI() }
            }
            PlanOptionButton {
                objectName: "createOwn"
                width: parent.width
                emoji: "🛠️"
                label: Tr.t("plan.create_your_own")
                tapAction: function () { plans.startCreateOwn() }
            }
        }
    }

    Item {
        width: parent.width
        height: 36
        visible: plans.layout === "plan"
        ExerciseLangToggle { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter }
    }
}
