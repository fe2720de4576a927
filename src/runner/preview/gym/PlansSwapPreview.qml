import QtQuick
// Screenshot route "plans-swap".
PlansTabPreview { show: "swap" }
