import QtQuick
import Nalvo

// The coach picker: one page per persona in a carousel, the page in view at
// full size, the choose button under the dots. In a sheet (asSheet) a
// choice closes the sheet.
Column {
    id: picker
    property bool asSheet: false
    // The colour the picker stands on: the sheet's, or the page's inline.
    property color backdrop: picker.Theme.surface
    signal chosen()
    spacing: 14

    CoachPickerState { id: pickerState; assistants: AssistantController; user: UserController }

    Text {
        width: picker.width
        horizontalAlignment: Text.AlignHCenter
        text: Tr.t("coach.picker_title")
        font.pixelSize: 22
        font.weight: Font.ExtraBold
        wrapMode: Text.Wrap
        color: picker.Theme.textPrimary
    }
    Text {
        width: picker.width - 32
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: Tr.t("coach.picker_subtitle")
        font.pixelSize: 14
        wrapMode: Text.Wrap
        color: picker.Theme.textSecondary
    }

    Text {
        width: picker.width
        visible: pickerState.personas.count === 0 && pickerState.isLoaded
        horizontalAlignment: Text.AlignHCenter
        text: Tr.t("coach.none_available")
        font.pixelSize: 14
        color: picker.Theme.textSecondary
    }
    KitSpinner {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: pickerState.personas.count === 0 && !pickerState.isLoaded
    }

    // A new set of personas builds a new carousel.
    Repeater {
        model: pickerState.personas.count > 0 ? [pickerState.identity] : []
        delegate: CoachCarousel {
            width: picker.width
            backdrop: picker.backdrop
            personas: pickerState.personas
            currentId: pickerState.currentId
            startIndex: pickerState.startIndex
            onChoose: id => {
                pickerState.choose(id)
                if (picker.asSheet) picker.chosen()
            }
        }
    }
}
