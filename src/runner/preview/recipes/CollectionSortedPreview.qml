import QtQuick
import Nalvo
// Screenshot route "collection-sorted": High Protein by protein.
RecipeListsPreview {
    route: "collection-recipes"
    props: ({ collection: { name: Tr.t("suggestions.collection.highProtein"), subtitle: Tr.t("suggestions.curatedCollection"), tag: "high-protein", icon: "💪" } })
    setup: ({ sort: 3 })
}
