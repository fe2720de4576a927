import QtQuick
import NalvoPreview
// Screenshot route "saved-pick": the meal-type picker over the sheet.
SavedMealsPreview { mode: "pick" }
