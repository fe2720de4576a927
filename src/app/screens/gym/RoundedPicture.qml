import QtQuick
import Nalvo

// A picture that covers a rounded rectangle. `ready` once drawn, `failed`
// when it cannot be loaded.
Canvas {
    id: canvas
    property url source
    property real radius: 12
    property bool loaded: false
    property bool failed: false
    readonly property bool ready: String(source) !== "" && loaded && probe.status === Image.Ready

    // Gives the picture's own size, for the crop.
    Image {
        id: probe
        visible: false
        source: canvas.source
        asynchronous: true
        onStatusChanged: {
            if (status === Image.Error) canvas.failed = true
            canvas.requestPaint()
        }
    }

    onSourceChanged: {
        loaded = false
        failed = false
        if (String(source) === "") return
        loadImage(source)
        // A picture some other canvas already loaded is there at once, and
        // then no imageLoaded follows.
        loaded = isImageLoaded(source)
        if (loaded) requestPaint()
    }
    onImageLoaded: {
        loaded = isImageLoaded(source)
        if (isImageError(source)) failed = true
        requestPaint()
    }
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const iw = probe.implicitWidth, ih = probe.implicitHeight
        if (!loaded || iw <= 0 || ih <= 0) return
        const r = Math.min(radius, width / 2, height / 2)
        ctx.beginPath()
        ctx.roundedRect(0, 0, width, height, r, r)
        ctx.closePath()
        ctx.clip()
        const scale = Math.max(width / iw, height / ih)
        const w = iw * scale, h = ih * scale
        ctx.drawImage(source, (width - w) / 2, (height - h) / 2, w, h)
    }
}
