import QtQuick
import Nalvo
import NalvoPreview
// Screenshots: the goals editor (losing weight).
EditorPreview {
    source: "qrc:/Nalvo/screens/settings/EditGoalsScreen.qml"
}
