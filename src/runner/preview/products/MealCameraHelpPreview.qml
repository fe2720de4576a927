import QtQuick
import Nalvo

// Screenshot route "meal-camera-help": the meal camera with its help sheet
// open, once the camera has started (a sheet opened before the page is on the
// stack would sit under it).
CameraScreen {
    id: camera
    mealType: "lunch"
    Timer {
        interval: 50
        repeat: true
        running: true
        onTriggered: {
            if (camera.screenState.isInitializing) return
            running = false
            camera.screenState.showHelp()
        }
    }
}
