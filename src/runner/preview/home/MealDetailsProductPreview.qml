import QtQuick
import NalvoPreview
// Screenshot route "meal-details-product": a product meal with its portion.
HomePreviewLauncher { mode: "meal-details"; mealName: "Greek yoghurt" }
