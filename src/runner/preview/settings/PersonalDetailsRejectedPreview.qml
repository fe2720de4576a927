import QtQuick
import Nalvo
import NalvoPreview
// Screenshots: the personal details editor after a refused name.
EditorPreview {
    source: "qrc:/Nalvo/screens/settings/PersonalDetailsScreen.qml"
    props: ({ preview: "rejected" })
}
