import QtQuick
import Nalvo

// The line and logo icons of the sign-in screens, drawn on a 24-point grid:
// "globe", "mail", "lock", "person", "eye", "eyeOff", "close", "checkCircle",
// "apple", "google".
Item {
    id: icon
    property string name
    property real size: 24
    property color color: "black"
    property color innerColor: "white"
    implicitWidth: size
    implicitHeight: size

    readonly property var parts: {
        const c = icon.color
        switch (icon.name) {
        case "globe": return [{ d: "M 3 12 A 9 9 0 1 0 21 12 A 9 9 0 1 0 3 12 Z M 12 3 C 7.5 7.5 7.5 16.5 12 21 C 16.5 16.5 16.5 7.5 12 3 M 3 12 L 21 12", stroke: c }]
        case "mail": return [{ d: "M 3 5.5 L 21 5.5 L 21 18.5 L 3 18.5 Z M 3 6 L 12 13 L 21 6", stroke: c }]
        case "lock": return [{ d: "M 5 10.5 L 19 10.5 L 19 21 L 5 21 Z M 8 10.5 L 8 7.5 A 4 4 0 0 1 16 7.5 L 16 10.5 M 12 14.5 L 12 17", stroke: c }]
        case "person": return [{ d: "M 8.5 7.5 A 3.5 3.5 0 1 0 15.5 7.5 A 3.5 3.5 0 1 0 8.5 7.5 Z M 4.5 20.5 C 4.5 16 8 13.5 12 13.5 C 16 13.5 19.5 16 19.5 20.5", stroke: c }]
        case "eye": return [{ d: "M 2 12 C 5 6.5 19 6.5 22 12 C 19 17.5 5 17.5 2 12 Z M 9 12 A 3 3 0 1 0 15 12 A 3 3 0 1 0 9 12 Z", stroke: c }]
        case "eyeOff": return [{ d: "M 2 12 C 5 6.5 19 6.5 22 12 C 19 17.5 5 17.5 2 12 Z M 9 12 A 3 3 0 1 0 15 12 A 3 3 0 1 0 9 12 Z M 4 4 L 20 20", stroke: c }]
        case "close": return [{ d: "M 6 6 L 18 18 M 18 6 L 6 18", stroke: c }]
        case "checkCircle": return [{ d: "M 2 12 A 10 10 0 1 0 22 12 A 10 10 0 1 0 2 12 Z", fill: c },
                                    { d: "M 7.5 12.5 L 10.5 15.5 L 16.5 9", stroke: icon.innerColor }]
        case "apple": return [{ d: "M 16.5 12.8 C 16.5 10.7 18.2 9.7 18.3 9.6 C 17.3 8.2 15.8 8 15.3 8 C 14 7.9 12.8 8.8 12.1 8.8 C 11.4 8.8 10.4 8 9.3 8.1 C 7.8 8.1 6.5 8.9 5.8 10.2 C 4.3 12.8 5.4 16.6 6.8 18.7 C 7.5 19.7 8.3 20.8 9.4 20.8 C 10.4 20.7 10.8 20.1 12.1 20.1 C 13.3 20.1 13.7 20.8 14.8 20.7 C 15.9 20.7 16.6 19.7 17.3 18.7 C 18.1 17.5 18.4 16.4 18.4 16.3 C 18.4 16.3 16.5 15.5 16.5 12.8 Z M 14.6 6.4 C 15.2 5.7 15.6 4.7 15.5 3.7 C 14.6 3.7 13.6 4.3 13 5 C 12.4 5.6 11.9 6.6 12.1 7.6 C 13 7.7 14 7.1 14.6 6.4 Z", fill: c }]
        case "google": return [
            { d: "M 5.505 8.25 A 7.5 7.5 0 0 1 17.745 7.179", stroke: "#EA4335", width: 3 },
            { d: "M 5.505 15.75 A 7.5 7.5 0 0 1 5.505 8.25", stroke: "#FBBC05", width: 3 },
            { d: "M 17.303 17.303 A 7.5 7.5 0 0 1 5.505 15.75", stroke: "#34A853", width: 3 },
            { d: "M 19.5 12 A 7.5 7.5 0 0 1 17.303 17.303 M 12.5 12 L 19.5 12", stroke: "#4285F4", width: 3 }]
        }
        return []
    }

    VectorIcon {
        anchors.fill: parent
        parts: icon.parts
    }
}
