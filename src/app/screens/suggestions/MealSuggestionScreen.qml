import QtQuick
import Nalvo

// The plans tab.
TabPlaceholder {
    titleKey: "nav.plans"
}
