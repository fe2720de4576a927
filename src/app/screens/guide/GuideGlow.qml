import QtQuick
import Qt5Compat.GraphicalEffects

// The soft glow around the tour's spotlight. Its own file because qmllint
// cannot read Debian's Qt5Compat effects (see CMakeLists.txt).
GaussianBlur {
    radius: 16
    samples: 33
    deviation: 8
}
