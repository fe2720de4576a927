import QtQuick
import Nalvo

// Step 6: the camera for the nutrition facts table.
ProductPhotoCameraPage {
    objectName: "productNutritionPhotoScreen"
    nutrition: true
}
