import QtQuick
// Screenshots: the personal details editor.
EditorPreview {
    source: "qrc:/screens/settings/PersonalDetailsScreen.qml"
}
