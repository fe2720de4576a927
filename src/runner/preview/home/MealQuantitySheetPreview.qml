import QtQuick
import NalvoPreview
// Screenshot route "meal-quantity-sheet".
MealKeypadPreview { source: "qrc:/Nalvo/widgets/EditQuantityBottomSheet.qml"; props: ({ initialQuantity: 1.5 }) }
