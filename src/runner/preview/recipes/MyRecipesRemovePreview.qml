import QtQuick
// Screenshot route "my-recipes-remove": the remove dialog of the first card.
RecipeListsPreview { route: "saved-recipes"; setup: ({ remove: true }) }
