import QtQuick
import Nalvo

GuideDemoStage {
    id: demo
    height: 116
    GuideScreenState { id: coaches; assistants: AssistantController }
    Row {
        anchors.centerIn: parent
        spacing: 28
        GuideCoachCircle { assistant: coaches.demoCoaches[0]; active: demo.t < 0.5 }
        GuideCoachCircle { assistant: coaches.demoCoaches[1]; active: demo.t >= 0.5 }
    }
}
