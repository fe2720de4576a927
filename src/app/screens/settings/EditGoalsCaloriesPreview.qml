import QtQuick
// Screenshots: the goals editor in calories mode.
EditorPreview {
    source: "qrc:/screens/settings/EditGoalsScreen.qml"
    props: ({ preview: "calories" })
}
