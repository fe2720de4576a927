import QtQuick
import Nalvo

// Screenshot routes "plan-builder-ppl" and "plan-builder-end": the builder
// with the "ppl" preset, at its top or scrolled to the schedule.
PlanBuilderScreen {
    id: page
    property bool end: false
    Component.onCompleted: page.builderState.applyPreset("ppl")
    Binding {
        when: page.end
        target: page.flickable
        property: "contentY"
        value: Math.max(0, page.flickable.contentHeight - page.flickable.height)
    }
}
