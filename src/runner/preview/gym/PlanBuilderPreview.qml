import QtQuick
import Nalvo

// Screenshot route "plan-builder-ppl": the builder with the "ppl" preset.
PlanBuilderScreen {
    id: page
    Component.onCompleted: page.builderState.applyPreset("ppl")
}
