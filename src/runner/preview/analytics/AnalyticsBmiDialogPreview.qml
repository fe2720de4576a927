import QtQuick
import Nalvo
// Screenshots: the BMI explanation dialog over the analytics tab.
AnalyticsScreen {
    BMIStatusCardState {
        Component.onCompleted: showExplanation()
    }
}
