import QtQuick
import Nalvo

// The coach tab.
TabPlaceholder {
    titleKey: "nav.nalvoAI"
}
