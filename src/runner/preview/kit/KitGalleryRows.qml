import QtQuick
import Nalvo

KitGallery { page: "rows" }
