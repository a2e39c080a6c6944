// The one routine that draws a map, for the screen and for the printer. For view files.
#pragma once

#include "mapview/model/document.h"
#include "mapview/model/texts.h"
#include "mapview/segmap/symbols.h"

namespace norvessa::mapview {

struct DrawingStyle {
    Medium medium = Medium::Screen;
    bool monochrome = false;
    bool linkLabels = false;
    Rect range; ///< Only the objects whose places lie in it are drawn.
};

/// In logical units, through the painter's transformation.
void drawMap(QPainter& painter, Icons& icons, const MapModel& model, const DrawingStyle& style);
/// All that drawMap would draw, with every label. Empty when nothing has a place.
QRect drawnExtent(const MapModel& model, const DrawingStyle& style);

/// The window's picture: the visible part of the map, the selection and a drag's outline.
void vPaintMap(QPainter& painter, Icons& icons, const tagMAPWINDOW& map);

}
