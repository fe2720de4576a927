import QtQuick
import "../home"

// The analytics tab.
TabPlaceholder {
    titleKey: "nav.analytics"
}
