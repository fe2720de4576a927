import QtQuick
import NalvoPreview

// Screenshot route "recipes-nutrition-thanks": feedback sent, then the tab.
NutritionHalfPreview {
    RecipesPreview { id: preview }
    Component.onCompleted: preview.sendFeedback()
}
