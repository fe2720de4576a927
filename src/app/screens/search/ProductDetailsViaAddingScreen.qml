import QtQuick
import Nalvo

// The product just submitted, to log at once: the details screen without a
// way back into the flow; adding and "Back to Home" both end at home.
ProductDetailsScreen {
    objectName: "productDetailsViaAddingScreen"
}
