import QtQuick
// Screenshot route "recipes-nutrition-end".
NutritionHalfPreview { toEnd: true }
