import QtQuick
import QtQuick.Layouts
import Nalvo

// The page's top bar: the round back button and the title on one line.
// Without a backAction the button pops the current route, if there is one.
Item {
    id: bar
    property string title
    property var backAction: null
    property bool showBack: true
    // An optional view at the end of the bar (a small switch or button).
    property Item trailing: null
    implicitHeight: 42 + 16
    implicitWidth: 390

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 12
        CircleIconButton {
            objectName: "appBarBack"
            Layout.alignment: Qt.AlignVCenter
            visible: bar.showBack
            tapAction: function () {
                if (bar.backAction) bar.backAction()
                else if (Nav.depth > 0) Nav.pop()
            }
        }
        AppText {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            kind: Kit.ScreenTitle
            text: bar.title
            // A long title shrinks to fit before it is cut.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 20
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Item {
            id: trailingHolder
            Layout.alignment: Qt.AlignVCenter
            visible: bar.trailing !== null
            implicitWidth: bar.trailing ? bar.trailing.implicitWidth : 0
            implicitHeight: bar.trailing ? bar.trailing.implicitHeight : 0
        }
    }
    onTrailingChanged: if (trailing) trailing.parent = trailingHolder
}
