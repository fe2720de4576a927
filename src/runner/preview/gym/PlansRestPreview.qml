import QtQuick
// Screenshot route "plans-rest": scrolled to Wednesday's rest day.
PlansTabPreview { show: "rest" }
