import QtQuick
import NalvoPreview
// Screenshot route "saved-search".
SavedMealsPreview { mode: "search" }
