import QtQuick
// Screenshot route "home-row-swiped".
HomePreviewLauncher { mode: "row-swiped" }
