import QtQuick
import Nalvo

// The frame of every question page: back button and progress, the header,
// the scrolling body and the bottom button. Drawn light in either theme.
LightOnlyScaffold {
    id: page
    property int routeId
    property real progress: 0
    property string eyebrow: ""
    property string title: ""
    property string subtitle: ""
    property string buttonLabel: ""
    property string buttonIcon: ""
    property var buttonAction: null
    property bool buttonEnabled: true
    property bool buttonBusy: false
    property var backAction: null
    property bool showProgress: true
    default property alias body: bodyColumn.data
    readonly property alias bodyWidth: bodyColumn.width

    function goBack() {
        if (page.backAction) page.backAction() // qmllint disable type
        else Nav.close(page.routeId)
    }

    Item {
        id: topRow
        x: 20
        y: 12
        width: page.width - 40
        height: 42
        OnbCircleButton {
            id: back
            objectName: "onbBack"
            anchors.left: parent.left
            action: page.goBack
        }
        OnbProgress {
            visible: page.showProgress
            anchors.left: back.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 42
            anchors.verticalCenter: parent.verticalCenter
            value: page.progress
        }
    }

    Column {
        id: header
        x: 20
        anchors.top: topRow.bottom
        anchors.topMargin: 20
        width: page.width - 40
        spacing: 8
        Text {
            visible: page.eyebrow !== ""
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: page.eyebrow.toUpperCase()
            font.pixelSize: 12
            font.weight: Font.Bold
            font.letterSpacing: 1.2
            color: page.Theme.accent
        }
        Text {
            visible: page.title !== ""
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: page.title
            wrapMode: Text.WordWrap
            font.pixelSize: 27
            font.weight: Font.ExtraBold
            lineHeight: 1.25
            color: page.Theme.textPrimary
        }
        Text {
            visible: page.subtitle !== ""
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: page.subtitle
            wrapMode: Text.WordWrap
            font.pixelSize: 16
            lineHeight: 1.5
            color: page.Theme.textSecondary
        }
    }

    Flickable {
        id: flick
        anchors.top: header.bottom
        anchors.bottom: button.visible ? button.top : parent.bottom
        anchors.bottomMargin: 12
        width: page.width
        clip: true
        contentWidth: width
        contentHeight: bodyColumn.height + 24
        boundsBehavior: Flickable.DragAndOvershootBounds
        Column {
            id: bodyColumn
            x: 20
            width: page.width - 40
        }
    }

    OnbPrimaryButton {
        id: button
        objectName: "onbButton"
        visible: page.buttonLabel !== ""
        x: 20
        width: page.width - 40
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        label: page.buttonLabel
        trailingIcon: page.buttonIcon
        busy: page.buttonBusy
        action: page.buttonEnabled && page.buttonAction ? page.buttonAction : null
    }
}
