import QtQuick
import Nalvo

// The bin of a delete button: a line icon on the 24-point grid, painted
// (no shapes module), in the colour given.
Item {
    id: icon
    property real size: 20
    property color color: "#EF4444"
    implicitWidth: size
    implicitHeight: size

    VectorIcon {
        anchors.fill: parent
        parts: [{ d: "M 3 6 L 21 6 M 8 6 L 8 4 C 8 2.9 8.9 2 10 2 L 14 2 C 15.1 2 16 2.9 16 4 L 16 6 "
                   + "M 19 6 L 18.1 20.1 C 18 21.2 17.1 22 16 22 L 8 22 C 6.9 22 6 21.2 5.9 20.1 L 5 6 "
                   + "M 10 11 L 10 17 M 14 11 L 14 17", stroke: icon.color }]
    }
}
