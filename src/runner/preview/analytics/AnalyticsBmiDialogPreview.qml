import QtQuick
import Nalvo
// Screenshots: the BMI explanation dialog over the analytics tab, opened once
// the page is on the stack.
AnalyticsScreen {
    BMIStatusCardState { id: bmi; user: UserController }
    Timer {
        interval: 200
        running: true
        onTriggered: bmi.showExplanation()
    }
}
