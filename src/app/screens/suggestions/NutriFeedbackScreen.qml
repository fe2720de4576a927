import QtQuick
import QtQuick.Controls
import Nalvo

// The nutrition feedback form.
NalvoPageScaffold {
    id: page
    objectName: "nutriFeedbackScreen"
    title: Tr.t("nutri_fb.title")

    NutriFeedbackScreenState {
        id: form
        feedback: NutriFeedbackController
        onCloseRequested: Nav.close(page.routeId)
    }

    bottomView: PrimaryButton {
        objectName: "submitButton"
        label: Tr.t("nutri_fb.submit")
        busy: form.submitting
        pressAction: form.canSubmit ? function () { form.submit() } : null
    }

    Column {
        width: parent.width
        spacing: 14

        AppCard {
            width: parent.width
            Column {
                width: parent.width
                spacing: 6
                KitEmoji { emoji: "✨"; size: 28 }
                AppText { width: parent.width; kind: Kit.Title; wrapMode: Text.Wrap; text: Tr.t("nutri_fb.intro_title") }
                AppText { width: parent.width; kind: Kit.Caption; wrapMode: Text.Wrap; text: Tr.t("nutri_fb.intro_body") }
            }
        }

        FieldLabel { label: Tr.t("nutri_fb.areas_label") }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: form.areas
                delegate: PressableScale {
                    id: chip
                    required property var modelData
                    readonly property bool selected: form.selectedAreas.indexOf(modelData.id) >= 0
                    objectName: "area_" + modelData.id
                    width: chipText.implicitWidth + 28
                    height: 38
                    tapAction: function () { form.toggleArea(chip.modelData.id) }
                    Rectangle {
                        anchors.fill: parent
                        radius: 19
                        color: chip.selected ? page.Theme.accent : page.Theme.surface
                        border.width: chip.selected ? 0 : 1
                        border.color: page.Theme.border
                        Behavior on color { ColorAnimation { duration: 180 } }
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            font.pixelSize: 14
                            color: chip.selected ? "white" : page.Theme.textPrimary
                            text: Tr.t(chip.modelData.labelKey)
                        }
                    }
                }
            }
        }

        FieldLabel { label: Tr.t("nutri_fb.text_label") }
        Rectangle {
            width: parent.width
            height: 140
            radius: 16
            color: page.Theme.inputFill
            border.width: 1
            border.color: page.Theme.border
            TextArea {
                id: suggestion
                objectName: "suggestionField"
                anchors.fill: parent
                anchors.margins: 6
                wrapMode: TextEdit.Wrap
                color: page.Theme.textPrimary
                placeholderText: Tr.t("nutri_fb.text_hint")
                placeholderTextColor: page.Theme.textSecondary
                background: null
                text: form.text
                onTextChanged: form.text = text
            }
        }
    }
}
