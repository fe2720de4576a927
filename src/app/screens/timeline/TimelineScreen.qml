import QtQuick
import Nalvo

// The timeline tab.
TabPlaceholder {
    titleKey: "nav.moments"
}
