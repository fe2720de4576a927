import QtQuick
import Nalvo

// Screenshot route "meal-camera-help": the meal camera with its help sheet open.
CameraScreen {
    mealType: "lunch"
    Component.onCompleted: screenState.showHelp()
}
