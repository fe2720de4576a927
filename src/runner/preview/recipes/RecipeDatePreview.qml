import QtQuick
// Screenshot route "recipe-date".
RecipeDetailsPreview { mode: "date" }
