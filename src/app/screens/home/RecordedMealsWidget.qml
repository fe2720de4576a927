import QtQuick
import Nalvo

// The meals tab: the selected day's meals in four meal-type sections, each
// with its totals and an add button that opens the how-to-add sheet.
Item {
    id: tab
    objectName: "recordedMeals"
    property QtObject swipeBus: null

    implicitHeight: column.implicitHeight

    RecordedMealsState {
        id: mealsState
        meals: MealsController
        settings: SettingsController
        inputs: MealInputHandler
        language: LanguageController
        onAddMealOptionsRequested: mealType => tab.showFoodInputOptions(mealType)
    }

    // Once the page is on screen, the nearby days' texts are made ahead in idle time.
    property bool framed: false
    Connections {
        target: tab.Window.window
        enabled: !tab.framed
        function onFrameSwapped() {
            tab.framed = true
            mealsState.prepareNearbyDays()
        }
    }

    function showFoodInputOptions(mealType) {
        Kit.showNalvoSheet("qrc:/Nalvo/screens/home/FoodInputOptionsSheet.qml",
                           { options: mealsState.foodInputOptionsForView() }, tab,
                           function (index) {
                               // The road starts from the meals tab, not from the closed sheet.
                               if (index !== undefined && index !== null && index >= 0)
                                   mealsState.chooseFoodInput(index, mealType)
                           })
    }

    Column {
        id: column
        width: parent.width
        spacing: 16
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("meals.recordedMeals")
            font.pixelSize: 20
            font.weight: Font.Bold
            color: tab.Theme.textPrimary
        }
        Column {
            width: parent.width
            spacing: 12
            // The screen's first build is asynchronous and makes the sections
            // one by one, the last first: they show once all of them exist,
            // so never out of order or with some missing.
            visible: sections.built === sections.count
            Repeater {
                id: sections
                property int built: 0
                model: mealsState.sections
                onItemAdded: built++
                onItemRemoved: built--
                delegate: MealTypeSection {
                    id: section
                    required property int index
                    width: column.width
                    swipeBus: tab.swipeBus
                    addAction: () => mealsState.showAddMealOptions(section.mealType)
                    expandAction: expand => mealsState.sections.setExpanded(section.index, expand)
                }
            }
        }
    }
}
