import QtQuick
import NalvoPreview
// Screenshot route "meal-amount-sheet".
MealKeypadPreview { source: "qrc:/Nalvo/widgets/EditAmountBottomSheet.qml"; props: ({ unit: "g", initialAmount: 150 }) }
