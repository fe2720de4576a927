import QtQuick
import Nalvo
import NalvoPreview
// Screenshots: the goals editor with a macro over its maximum.
EditorPreview {
    source: "qrc:/Nalvo/screens/settings/EditGoalsScreen.qml"
    props: ({ preview: "over" })
}
