import QtQuick
// Screenshot route "recipe-page-no-picture": a recipe without a cover.
RecipeDetailsPreview { recipeId: "stuffed_zucchini" }
