import QtQuick
// Screenshot route "recipes-list-filtered": a tag, a query and a sort.
RecipeListsPreview { setup: ({ tags: ["high-protein"], query: "chicken", sort: 2 }) }
