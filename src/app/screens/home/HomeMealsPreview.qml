import QtQuick
// Screenshot route "home-meals".
HomePreviewLauncher { mode: "meals" }
