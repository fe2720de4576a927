import QtQuick
// Screenshots: the goals editor with a macro over its maximum.
EditorPreview {
    source: "qrc:/screens/settings/EditGoalsScreen.qml"
    props: ({ preview: "over" })
}
