import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalvo

// Choosing exercises from the catalogue: search, filters, a card each and,
// when several can be chosen, a bar that confirms the selection.
NalvoPageScaffold {
    id: page
    property string titleKey: "gym.add_exercise"
    property bool multiSelect: false
    property var alreadyAddedIds: []
    property var relatedMuscles: []
    property string relatedLabel
    property var replacing
    readonly property alias pickerState: picker

    title: Tr.t(titleKey)
    scrollable: false
    appBarTrailing: ExerciseLangToggle {}

    ExercisePickerScreenState {
        id: picker
        plans: WorkoutPlansController
        language: LanguageController
        settings: SettingsController
        routeId: page.routeId
        titleKey: page.titleKey
        multiSelect: page.multiSelect
        alreadyAddedIds: page.alreadyAddedIds
        relatedMuscles: page.relatedMuscles
        relatedLabel: page.relatedLabel
        replacing: page.replacing
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        // Search.
        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.preferredHeight: 46
            radius: 14
            color: page.Theme.inputFill
            border.color: page.Theme.border
            border.width: 0.8
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 6
                spacing: 6
                KitIcon { name: "search"; size: 20; color: page.Theme.textSecondary }
                TextField {
                    id: search
                    objectName: "searchField"
                    Layout.fillWidth: true
                    background: null
                    color: page.Theme.textPrimary
                    placeholderText: Tr.t("gym.search_exercises")
                    placeholderTextColor: page.Theme.textSecondary
                    horizontalAlignment: Text.AlignLeft
                    text: picker.query
                    onTextChanged: if (text !== picker.query) picker.query = text
                }
                StepCircle {
                    visible: picker.query !== ""
                    icon: "close"
                    tapAction: function () { picker.clearQuery() }
                }
            }
        }

        // Filters.
        ListView {
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: (picker.showFocusChip ? ["focus"] : []).concat(["muscle", "bodyweight"])
            delegate: FilterChip {
                required property string modelData
                label: modelData === "focus" ? page.relatedLabel
                     : modelData === "muscle" ? picker.muscleChipLabel : Tr.t("gym.bodyweight")
                active: modelData === "focus" ? picker.related
                  : modelData === "muscle" ? picker.hasMuscle : picker.bodyweightOnly
                tapAction: function () {
                    if (modelData === "focus") picker.toggleRelated()
                    else if (modelData === "muscle") picker.openMuscleSheet()
                    else picker.toggleBodyweight()
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            AppText {
                anchors.centerIn: parent
                visible: picker.resultCount === 0
                color: page.Theme.textSecondary
                text: Tr.t("gym.no_exercises_found")
            }
            ListView {
                anchors.fill: parent
                clip: true
                spacing: 8
                model: picker.results
                footer: Item { width: 1; height: page.multiSelect && picker.selectionCount > 0 ? 96 : 16 }
                delegate: ExercisePickerCard {
                    required property var row
                    required property string key
                    width: ListView.view.width
                    name: row.name
                    subtitle: row.subtitle
                    imgLink: row.imgLink
                    added: row.added
                    picked: row.picked
                    multiSelect: page.multiSelect
                    addTip: Tr.t(page.titleKey)
                    toggleAction: function () { picker.toggle(key) }
                    previewAction: function () { picker.openPreview(key) }
                    chooseAction: function () { picker.choose(key) }
                }
            }
        }
    }

    // The selection bar.
    Rectangle {
        objectName: "selectionBar"
        visible: page.multiSelect && picker.selectionCount > 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 76
        color: page.Theme.surface
        border.color: page.Theme.border
        border.width: 0.6
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.topMargin: 12
            anchors.bottomMargin: 12
            spacing: 12
            Row {
                spacing: 4
                Layout.alignment: Qt.AlignVCenter
                StepCircle { anchors.verticalCenter: parent.verticalCenter; icon: "close"; tapAction: function () { picker.clearSelection() } }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    font.weight: Font.DemiBold
                    text: Tr.t("gym.n_selected", { count: picker.selectionCount })
                }
            }
            PrimaryButton {
                Layout.fillWidth: true
                label: picker.selectionCount === 1 ? Tr.t("gym.add_one_exercise")
                                                  : Tr.t("gym.add_n_exercises", { count: picker.selectionCount })
                pressAction: function () { picker.confirmSelection() }
            }
        }
    }
}
