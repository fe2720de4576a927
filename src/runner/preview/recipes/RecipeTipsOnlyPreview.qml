import QtQuick
// Screenshot route "recipe-page-tips-only": tips without benefits, seen at the page's end.
RecipeDetailsPreview { recipeId: "air_fryer_egg_muffins"; mode: "end" }
