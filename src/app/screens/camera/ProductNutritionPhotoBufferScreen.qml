import QtQuick
import Nalvo

// Step 5: examples of a good and a bad nutrition table photo.
ProductPhotoExamples {
    objectName: "productNutritionPhotoBufferScreen"
    nutrition: true
}
