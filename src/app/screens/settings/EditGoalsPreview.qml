import QtQuick
// Screenshots: the goals editor (losing weight).
EditorPreview {
    source: "qrc:/screens/settings/EditGoalsScreen.qml"
}
