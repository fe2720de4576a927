import QtQuick
import Nalvo
import NalvoPreview

// Screenshot route "recipes-nutrition-thanks": feedback sent, then the tab.
NutritionHalfPreview {
    RecipesPreview { id: preview; recipes: RecipesController; feedback: NutriFeedbackController }
    Component.onCompleted: preview.sendFeedback()
}
