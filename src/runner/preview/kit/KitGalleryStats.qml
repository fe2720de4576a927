import QtQuick
import Nalvo

KitGallery { page: "stats" }
