import QtQuick
// Screenshot route "plans-future".
PlansTabPreview { show: "future" }
