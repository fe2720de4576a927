import QtQuick
import Nalvo

// Screenshot route "meal-camera-notes": the meal camera after the shutter,
// its notes sheet over the uploading preview (the fixture camera's picture).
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
            camera.screenState.takePicture()
        }
    }
}
