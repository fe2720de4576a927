import QtQuick
// Screenshot route "plans-end".
PlansTabPreview { show: "end" }
