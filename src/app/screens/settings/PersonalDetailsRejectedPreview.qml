import QtQuick
// Screenshots: the personal details editor after a refused name.
EditorPreview {
    source: "qrc:/screens/settings/PersonalDetailsScreen.qml"
    props: ({ preview: "rejected" })
}
