import QtQuick
import Nalvo

// A button on Qt Quick alone, for the views of the first frame: a Qt Quick
// Controls button would load that module and its styles (about a third of
// start-up) before the first page shows. Its children (background and
// content) fill it as they please; it reports pressed and clicked as a
// Controls button does, takes Space when it has focus, and reads as a button
// to accessibility.
Item {
    id: button
    signal clicked()
    readonly property bool pressed: touch.pressed
    property string accessibleName

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: if (enabled) button.clicked()
    Keys.onSpacePressed: button.clicked()

    MouseArea {
        id: touch
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
