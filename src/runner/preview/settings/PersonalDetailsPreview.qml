import QtQuick
import Nalvo
import NalvoPreview
// Screenshots: the personal details editor.
EditorPreview {
    source: "qrc:/Nalvo/screens/settings/PersonalDetailsScreen.qml"
}
