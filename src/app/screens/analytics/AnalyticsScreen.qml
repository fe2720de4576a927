import QtQuick
import Nalvo

// The analytics tab.
TabPlaceholder {
    titleKey: "nav.analytics"
}
