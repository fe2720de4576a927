import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalvo

// Language and theme switches; both choices are kept on the device.
RowLayout {
    id: row
    spacing: 12

    component Chip: AbstractButton {
        id: chip
        implicitHeight: 40
        implicitWidth: contentItem.implicitWidth + 32
        contentItem: Text {
            text: chip.text
            font.pixelSize: 14
            color: row.Theme.textPrimary
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 20
            color: row.Theme.inputFill
            border.color: row.Theme.border
        }
    }

    Chip {
        text: LanguageController.isRTL ? "English" : "العربية"
        onClicked: LanguageController.setLanguage(LanguageController.isRTL ? "en_US" : "ar_SA")
    }
    Chip {
        text: (ThemeController.isDarkMode ? "☀️ " : "🌙 ") + Tr.t(ThemeController.isDarkMode ? "gate.light_mode" : "gate.dark_mode")
        onClicked: ThemeController.toggleTheme()
    }
}
