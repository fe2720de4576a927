import QtQuick
// Screenshot route "recipe-servings".
RecipeDetailsPreview { mode: "servings" }
