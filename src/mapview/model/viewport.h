// Which part of the map a window shows, and how large.
#pragma once

#include "mapview/model/model.h"

namespace norvessa::mapview {

struct Zoom {
    int pixels = 1;
    int units = 1;

    bool reduces() const { return units > pixels; }
    bool operator==(const Zoom&) const = default;
};
constexpr Zoom zoomScales[] = {{1, 3}, {1, 2}, {1, 1}, {2, 1}, {3, 1}};

struct Viewport {
    Zoom zoom;
    Point scroll; ///< In cells, from 0 to the map's scroll limit.
    Size client;  ///< In pixels.

    Point origin() const { return {scroll.x * gridPitch, scroll.y * gridPitch}; }
    Size visibleCells() const {
        const int pitch = gridPitch * zoom.pixels / zoom.units;
        return {client.width / pitch + 1, client.height / pitch + 1};
    }
    /// The places of the objects that are worth drawing.
    Rect visibleRange() const {
        return {origin().x - gridPitch + 1, origin().y - gridPitch + 1,
                origin().x + visibleCells().width * gridPitch,
                origin().y + visibleCells().height * gridPitch};
    }
    Point toLogical(Point pixel) const {
        return {origin().x + pixel.x * zoom.units / zoom.pixels,
                origin().y + pixel.y * zoom.units / zoom.pixels};
    }
    Point toPixel(Point p) const {
        return {(p.x - origin().x) * zoom.pixels / zoom.units, (p.y - origin().y) * zoom.pixels / zoom.units};
    }
};

}
