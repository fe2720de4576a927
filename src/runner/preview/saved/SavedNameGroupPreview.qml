import QtQuick
import NalvoPreview
// Screenshot route "saved-name-group".
SavedMealsPreview { mode: "name-group" }
