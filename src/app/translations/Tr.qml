pragma Singleton
import QtQml
import Nalvo

// Translation lookup for views: `Tr.t("common.done")`, `Tr.t("key", {count: 3})`
// and `Tr.g("guide.tour.home")` (gendered). Each call reads I18n.lang, so a
// binding that calls them is evaluated again when the language or the
// user's gender changes.
QtObject {
    readonly property string lang: I18n.lang

    function t(key, params) {
        return I18n.lang.length >= 0 ? I18n.lookup(key, params || {}) : key
    }

    function g(key, params) {
        return I18n.lang.length >= 0 ? I18n.gendered(key, params || {}) : key
    }
}
