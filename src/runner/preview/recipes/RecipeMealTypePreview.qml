import QtQuick
// Screenshot route "recipe-meal-type".
RecipeDetailsPreview { mode: "mealType" }
