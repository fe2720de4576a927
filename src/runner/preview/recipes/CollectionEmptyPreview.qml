import QtQuick
import Nalvo
// Screenshot route "collection-empty": a tag no recipe carries.
RecipeListsPreview {
    route: "collection-recipes"
    props: ({ collection: { name: Tr.t("tags.lowCalorie"), subtitle: Tr.t("suggestions.curatedCollection"), tag: "keto", icon: "🥑" } })
}
