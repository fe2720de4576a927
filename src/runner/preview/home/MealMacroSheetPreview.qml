import QtQuick
import Nalvo
import NalvoPreview
// Screenshot route "meal-macro-sheet".
MealKeypadPreview {
    source: "qrc:/Nalvo/widgets/EditMacroBottomSheet.qml"
    props: ({ accent: "#F44336", initialValue: "42", icon: "🥚", label: Tr.t("widget.proteinLabel") })
}
