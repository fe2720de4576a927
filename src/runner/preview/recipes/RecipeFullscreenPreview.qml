import QtQuick
// Screenshot route "recipe-fullscreen".
RecipeDetailsPreview { mode: "fullscreen" }
