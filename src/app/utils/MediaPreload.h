#pragma once

// The media libraries (Qt Multimedia, its QML types and its backends with
// their codecs) are loaded from disk on a worker thread once the app has
// started: made on the UI thread at their first use (a coach's clip, an
// exercise video, the camera), loading them and starting GStreamer held
// one step for 40 ms. The UI thread then finds them loaded and started.
// Nothing of Qt Multimedia is created here.
namespace MediaPreload {
void start();
}
