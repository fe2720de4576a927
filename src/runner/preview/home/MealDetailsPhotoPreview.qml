import QtQuick
import NalvoPreview
// Screenshot route "meal-details-photo": a photo meal with components.
HomePreviewLauncher { mode: "meal-details"; mealName: "Chicken kabsa with salad" }
