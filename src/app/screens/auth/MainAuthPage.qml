import QtQuick
import "../../widgets"

PlaceholderPage {
    titleKey: "auth.app_name"
    subtitleKey: "auth.tagline"
    lightOnly: true
}
