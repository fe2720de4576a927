import QtQuick
import Nalvo
import NalvoPreview

// Screenshot routes of the number sheets: opens `source` with `props`, then closes itself.
Item {
    id: preview
    property int routeId
    property string source
    property var props: ({})
    onRouteIdChanged: if (routeId > 0) Qt.callLater(open) // qmllint disable type
    function open() {
        Nav.showSheet(preview.source, preview.props)
        Nav.close(routeId)
    }
}
