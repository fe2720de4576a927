import QtQuick
import NalvoPreview
// Screenshot route "saved-groups".
SavedMealsPreview { mode: "groups" }
