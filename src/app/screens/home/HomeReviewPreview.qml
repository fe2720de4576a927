import QtQuick
// Screenshot route "home-review".
HomePreviewLauncher { mode: "review" }
