import QtQuick
import Nalvo
import NalvoPreview
// Screenshots: the goals editor in calories mode.
EditorPreview {
    source: "qrc:/Nalvo/screens/settings/EditGoalsScreen.qml"
    props: ({ preview: "calories" })
}
