import QtQuick
import Nalvo

PlaceholderPage {
    titleKey: "gate.onboarding"
    lightOnly: true
}
