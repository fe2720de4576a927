import QtQuick
import Nalvo

// Screenshots of the editors, which read the profile once when they open:
// the editor is made a moment after the scenario's profile has arrived.
Item {
    id: preview
    property string source
    property var props: ({})
    property int routeId
    Timer {
        interval: 300
        running: true
        onTriggered: editor.setSource(preview.source, Object.assign({ routeId: preview.routeId }, preview.props))
    }
    Loader {
        id: editor
        anchors.fill: parent
    }
}
