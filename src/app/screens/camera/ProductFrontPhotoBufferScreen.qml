import QtQuick
import Nalvo

// Step 3: examples of a good and a bad front photo.
ProductPhotoExamples {
    objectName: "productFrontPhotoBufferScreen"
    nutrition: false
}
