import QtQuick

KitGallery { page: "media" }
