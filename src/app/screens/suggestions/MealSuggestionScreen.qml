import QtQuick
import "../home"

// The plans tab.
TabPlaceholder {
    titleKey: "nav.plans"
}
