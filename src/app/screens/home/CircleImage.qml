import QtQuick
import Nalvo

// A picture cut to a circle, covering it. `ready` once it has loaded; a
// picture that fails to load leaves it not ready.
Canvas {
    id: canvas
    property url source
    // Set on loading: isImageLoaded() has no change signal to bind to.
    property bool ready: false
    onSourceChanged: {
        ready = String(source) !== "" && isImageLoaded(source)
        if (String(source) !== "" && !ready) {
            loadImage(source)
            // A picture another view already holds loads at once, and then
            // no imageLoaded follows.
            ready = isImageLoaded(source)
        }
        requestPaint()
    }
    onImageLoaded: {
        ready = String(source) !== "" && isImageLoaded(source)
        requestPaint()
    }
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        if (!ready) return
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, Math.min(width, height) / 2, 0, 2 * Math.PI)
        ctx.closePath()
        ctx.clip()
        ctx.drawImage(source, 0, 0, width, height)
    }
}
