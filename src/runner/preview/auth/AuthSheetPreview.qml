import QtQuick
import Nalvo
import NalvoPreview

// A still of a sign-in sheet over the welcome page, for screenshots: the
// sheet's fields are typed in from `fields` and, with `submit`, its rules run.
Item {
    id: preview
    property int routeId
    property string sheetSource
    property var fields: ({})
    property bool submit: false

    MainAuthPage { anchors.fill: parent }
    Rectangle { anchors.fill: parent; color: "#8A000000" }
    Loader {
        anchors.bottom: parent.bottom
        width: parent.width
        source: preview.sheetSource
        onLoaded: {
            for (const key in preview.fields) item.formState[key] = preview.fields[key]
            if (preview.submit) item.formState.validate()
        }
    }
}
