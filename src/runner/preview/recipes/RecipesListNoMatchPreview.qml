import QtQuick
// Screenshot route "recipes-list-no-match".
RecipeListsPreview { setup: ({ query: "zzzz" }) }
