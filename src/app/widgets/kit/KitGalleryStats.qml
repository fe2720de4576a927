import QtQuick

KitGallery { page: "stats" }
