import QtQuick
import "../home"

// The coach tab.
TabPlaceholder {
    titleKey: "nav.nalvoAI"
}
