import QtQuick
import NalvoPreview
// Screenshot route "saved-selection".
SavedMealsPreview { mode: "selection" }
