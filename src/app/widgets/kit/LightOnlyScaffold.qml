import QtQuick
import Nalvo

// Draws its children with the light theme whatever theme is chosen: every
// kit component below it reads the light colour set (see README.md in this
// folder). The entry gate's waiting page and the onboarding pages use it.
Rectangle {
    Theme.lightOnly: true
    color: ThemeController.lightTheme.pageBackground
}
