import QtQuick
import QtQuick.Controls
import Nalvo

// The language choice of the welcome page. Its texts are fixed, in both
// languages at once.
Item {
    id: sheet
    property int routeId
    implicitWidth: 390
    implicitHeight: column.implicitHeight + 48

    MouseArea { anchors.fill: parent }

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: "white"
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    Column {
        id: column
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 0

        Text {
            width: parent.width
            text: "اللغة / Language"
            font.pixelSize: 20
            font.weight: Font.Bold
            color: "black"
            horizontalAlignment: Text.AlignHCenter
        }
        Item { width: 1; height: 16 }

        // A fixed model: the language change must not rebuild the rows, or the
        // tapped one would be gone before the sheet closes.
        Repeater {
            model: [
                { code: "ar_SA", label: "العربية", beta: false, rtl: true },
                { code: "en_US", label: "English", beta: true, rtl: false }
            ]
            AbstractButton {
                id: option
                required property var modelData
                objectName: "language_" + modelData.code
                width: column.width
                implicitHeight: 56
                background: Rectangle { color: option.pressed ? "#F5F5F5" : "transparent"; radius: 12 }
                contentItem: Item {
                    Row {
                        anchors.left: parent.left
                        anchors.leftMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: option.modelData.label
                            font.pixelSize: 16
                            color: "black"
                        }
                        Rectangle {
                            visible: option.modelData.beta
                            anchors.verticalCenter: parent.verticalCenter
                            radius: 6
                            color: "#FFF8E1"
                            border.color: "#FFD54F"
                            border.width: 1
                            width: children[0].implicitWidth + 12
                            height: children[0].implicitHeight + 4
                            Text {
                                x: 6
                                y: 2
                                text: "Beta"
                                font.pixelSize: 11
                                color: "#757575"
                            }
                        }
                    }
                    AuthIcon {
                        visible: option.modelData.rtl === LanguageController.isRTL
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        name: "checkCircle"
                        size: 22
                        color: "black"
                    }
                }
                onClicked: {
                    const route = sheet.routeId
                    LanguageController.setLanguage(option.modelData.code)
                    Nav.close(route)
                }
            }
        }
    }
}
