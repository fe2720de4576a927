import QtQuick
import "../../widgets"

PlaceholderPage {
    titleKey: "nav.home"
}
