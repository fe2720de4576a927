import QtQuick
import QtQuick.Layouts
import Nalvo

// The gallery: the pictures folder and its subfolders, a row per folder
// and per picture; a picture closes the page with its file.
NalvoPageScaffold {
    id: page
    objectName: "imagePicker"
    title: picker.atRoot ? Tr.t("camera.choosePicture") : picker.folderName
    scrollable: false

    ImagePickerState {
        id: picker
        onPicked: file => Nav.close(page.routeId, file)
    }

    ListView {
        id: list
        objectName: "pickerList"
        anchors.fill: parent
        clip: true
        spacing: 8
        model: picker.entries
        header: Item {
            width: list.width
            height: picker.canGoUp ? upRow.height + 16 : 8
            Rectangle {
                id: upRow
                objectName: "pickerUp"
                visible: picker.canGoUp
                y: 8
                width: parent.width
                height: 48
                radius: 14
                color: page.Theme.inputFill
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    spacing: 10
                    KitIcon { name: "back"; size: 18; color: page.Theme.textPrimary }
                    AppText {
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        font.weight: Font.DemiBold
                        text: Tr.t("camera.pickerUp", { folder: picker.parentName !== "" ? picker.parentName : Tr.t("camera.pickerPictures") })
                    }
                }
                TapHandler { onTapped: picker.up() }
            }
        }
        footer: Item { width: 1; height: 24 }
        delegate: Rectangle {
            id: entry
            required property var row
            required property string key
            objectName: "pickerEntry"
            width: ListView.view.width
            height: 72
            radius: 14
            color: page.Theme.surface
            border.color: page.Theme.border
            border.width: 0.6

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 14
                spacing: 12
                Rectangle {
                    Layout.preferredWidth: 52
                    Layout.preferredHeight: 52
                    radius: 10
                    color: page.Theme.inputFill
                    clip: true
                    Image {
                        anchors.fill: parent
                        visible: !entry.row.folder
                        asynchronous: true
                        fillMode: Image.PreserveAspectCrop
                        sourceSize.width: 104
                        sourceSize.height: 104
                        source: entry.row.folder ? "" : entry.row.url
                    }
                    KitEmoji { anchors.centerIn: parent; visible: entry.row.folder; emoji: "📁"; size: 26 }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    AppText {
                        Layout.fillWidth: true
                        elide: Text.ElideMiddle
                        maximumLineCount: 1
                        font.weight: Font.DemiBold
                        text: entry.row.name
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        visible: !entry.row.folder
                        spacing: 12
                        AppText { kind: Kit.Caption; color: page.Theme.textSecondary; text: entry.row.size ?? "" }
                        AppText {
                            Layout.fillWidth: true
                            kind: Kit.Caption
                            color: page.Theme.textSecondary
                            elide: Text.ElideRight
                            text: entry.row.date ?? ""
                        }
                    }
                }
                KitIcon { visible: entry.row.folder; name: "chevron"; size: 18; color: page.Theme.textSecondary }
            }
            TapHandler { onTapped: picker.open(entry.key) }
        }
    }

    KitSpinner {
        anchors.centerIn: parent
        visible: picker.loading && list.count === 0
        color: page.Theme.textSecondary
    }
    PickerNotice {
        objectName: "pickerMissing"
        visible: picker.missing
        emoji: "🗂️"
        heading: Tr.t("camera.pickerMissing")
        hint: Tr.t("camera.pickerMissingHint")
    }
    PickerNotice {
        objectName: "pickerEmpty"
        visible: picker.empty
        emoji: "🖼️"
        heading: Tr.t("camera.pickerEmpty")
        hint: Tr.t("camera.pickerEmptyHint")
    }
}
