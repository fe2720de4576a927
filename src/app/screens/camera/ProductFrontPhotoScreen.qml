import QtQuick
import Nalvo

// Step 4: the camera for the front of the package.
ProductPhotoCameraPage {
    objectName: "productFrontPhotoScreen"
    nutrition: false
}
