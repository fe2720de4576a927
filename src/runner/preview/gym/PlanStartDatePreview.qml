import QtQuick
import Nalvo

// Screenshot route "plan-start-date": the builder with its start-date sheet open.
PlanBuilderScreen {
    id: page
    Component.onCompleted: Qt.callLater(page.builderState.pickStartDate) // qmllint disable type
}
