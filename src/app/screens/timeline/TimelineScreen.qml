import QtQuick
import "../home"

// The timeline tab.
TabPlaceholder {
    titleKey: "nav.moments"
}
