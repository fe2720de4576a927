import QtQuick
// Screenshot route "recipe-page-end": the end of a full recipe page.
RecipeDetailsPreview { recipeId: "shakshuka"; mode: "end" }
