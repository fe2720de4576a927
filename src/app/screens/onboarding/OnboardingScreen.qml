import QtQuick
import "../../widgets"

PlaceholderPage {
    titleKey: "gate.onboarding"
    lightOnly: true
}
